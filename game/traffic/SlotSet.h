#pragma once
// A set of slot numbers 0..n-1 kept as one bit a slot, so the first member in slot order is found
// a word of 64 slots at a time: the pool asks it for its first idle car without walking the cars.

#include <cstdint>
#include <vector>

namespace game {

class SlotSet {
  public:
    /// Makes room for slots 0..count-1, all out of the set.
    void Reset(int count);
    void Set(int slot, bool member);
    bool Has(int slot) const;
    /// The first member at or after `from` that is not a member of `excluded`, or -1. Both sets
    /// must have been reset to the same count.
    int FirstWithout(const SlotSet& excluded, int from) const;

  private:
    std::vector<uint64_t> words;
};

}  // namespace game
