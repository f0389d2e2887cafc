/*
 * Packs slot membership into 64-bit words, so a search can drop excluded slots and skip empty
 * stretches a whole word at a time.
 */
#include "game/traffic/SlotSet.h"

#include <bit>
#include <cassert>
#include <cstddef>

namespace game {

namespace {

constexpr int kWordBits = 64;

std::size_t WordOf(int slot) {
    return static_cast<std::size_t>(slot / kWordBits);
}

uint64_t BitOf(int slot) {
    // The one must be 64 bits wide, since shifting a plain int by up to 63 would be undefined.
    return uint64_t{1} << (slot % kWordBits);
}

}  // namespace

void SlotSet::Reset(int count) {
    // Rounds up, so 65 slots get two words.
    words.assign(static_cast<std::size_t>((count + kWordBits - 1) / kWordBits), 0);
}

void SlotSet::Set(int slot, bool member) {
    assert(slot >= 0 && WordOf(slot) < words.size() && "slot outside the set");
    if (member)
        words[WordOf(slot)] |= BitOf(slot);
    else
        words[WordOf(slot)] &= ~BitOf(slot);
}

bool SlotSet::Has(int slot) const {
    return slot >= 0 && WordOf(slot) < words.size() && (words[WordOf(slot)] & BitOf(slot)) != 0;
}

int SlotSet::FirstWithout(const SlotSet& excluded, int from) const {
    assert(excluded.words.size() == words.size() && "sets of different counts");
    if (from < 0) from = 0;
    for (std::size_t w = WordOf(from); w < words.size(); ++w) {
        uint64_t bits = words[w] & ~excluded.words[w];
        // For `from` 70 this clears bits 0 to 5 of word 1; later words are searched whole.
        if (w == WordOf(from)) bits &= ~(BitOf(from) - 1);  // the slots before `from` are out
        if (bits) return static_cast<int>(w) * kWordBits + std::countr_zero(bits);
    }
    return -1;
}

}  // namespace game
