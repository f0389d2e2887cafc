#pragma once
// Stored counters grow for as long as the game is played; a sum that would pass the ends of an
// int stays at that end, so a counter at its maximum never turns negative.

#include <limits>

namespace game {

constexpr int SaturatingAdd(int value, int delta) {
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    if (delta > 0 && value > most - delta) return most;
    if (delta < 0 && value < least - delta) return least;
    return value + delta;
}

}  // namespace game
