#pragma once
// What near misses and a finished run are worth: the combo-scaled endless bonus and the four
// whole-number payouts handed to the flow controller at the end of a run.

#include <array>

namespace game {

/// Money multipliers of the tuning record, per unit of each tally.
struct PayoutMultipliers {
    int distance = 0;      ///< per thousand metres ridden
    int nearMiss = 0;      ///< per near miss
    int overspeed = 0;     ///< per second at high speed
    int oppositeSide = 0;  ///< per second on the oncoming side
};

class NearMissScoring {
  public:
    /// Seconds after the last near miss from which the next one starts a new combo.
    static constexpr float comboWindow = 2.0f;
    /// Coins a near miss pays straight into the balance in police pursuit.
    static constexpr int pursuitCoins = 7;

    /// Endless bonus for the combo count after this near miss: q = combo / 1.5,
    /// 100 x min(q, 20) when q >= 1, else 100 (1 -> 100, 2 -> 133.33, 3 -> 200, 30+ -> 2000).
    static float EndlessBonus(int combo);
    /// (distance, near misses, high-speed time, oncoming time) x multipliers, each truncated
    /// towards zero. `distanceKm` is in thousands of metres, times in seconds.
    static std::array<int, 4> Payouts(float distanceKm, int nearMisses, float highSpeedTotal,
                                      float oppositeTotal, const PayoutMultipliers& mp);
};

}  // namespace game
