/*
 * Turns tallies of near misses and riding into rewards, with plain arithmetic that keeps no state
 * between calls.
 */
#include "game/traffic/NearMissScoring.h"

#include <algorithm>

namespace game {

float NearMissScoring::EndlessBonus(int combo) {
    // Dividing as float keeps the fraction: combo 2 gives 1.33, where whole numbers would give 1.
    const float q = static_cast<float>(combo) / 1.5f;
    return q >= 1.0f ? 100.0f * std::min(q, 20.0f) : 100.0f;
}

// Near misses stay in whole numbers throughout.
std::array<int, 4> NearMissScoring::Payouts(float distanceKm, int nearMisses, float highSpeedTotal,
                                            float oppositeTotal, const PayoutMultipliers& mp) {
    // static_cast truncates towards zero, which is the rule for every payout
    return {static_cast<int>(distanceKm * static_cast<float>(mp.distance)),
            nearMisses * mp.nearMiss,
            static_cast<int>(highSpeedTotal * static_cast<float>(mp.overspeed)),
            static_cast<int>(oppositeTotal * static_cast<float>(mp.oppositeSide))};
}

}  // namespace game
