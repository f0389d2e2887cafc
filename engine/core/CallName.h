#pragma once
// The name of a timed call. Games schedule calls by name many times a minute (a sound that
// goes when its clip ends, a light that blinks), so the name is held inline, up to `inlineRoom`
// characters, and scheduling a call takes no heap block for it. A longer name is kept whole on
// the heap: it still calls, cancels and compares by every character.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class CallName {
  public:
    static constexpr size_t inlineRoom = 32;  ///< characters held without a heap block

    explicit CallName(std::string_view name);

    std::string_view View() const;
    bool operator==(std::string_view other) const { return View() == other; }

  private:
    std::array<char, inlineRoom> chars{};
    size_t length = 0;
    std::string longName;  // only for a name past the inline room
};

}  // namespace engine
