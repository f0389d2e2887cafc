/*
 * Maps a density value to spacing, placement window and spike chance, and tests whether a car has
 * left the camera's range.
 */
#include "game/traffic/TrafficDensity.h"

#include <algorithm>

namespace game {

float TrafficDensity::ClampedGap(float gapDifficulty) {
    return std::clamp(gapDifficulty, 0.0f, 1.0f);
}

float TrafficDensity::SameLaneSpacing(float gapDifficulty, float minAbsoluteSameLaneSpacing) {
    const float g = ClampedGap(gapDifficulty);
    const float m = minAbsoluteSameLaneSpacing;
    // The max matters when m exceeds 35: with m = 40 and g = 0 the blend gives 35, and 40 is
    // returned.
    return std::max(m, 35.0f + (m - 35.0f) * g);
}

SpawnWindow TrafficDensity::Window(float gapDifficulty) {
    const float g = ClampedGap(gapDifficulty);
    return {260.0f - 120.0f * g, 360.0f - 140.0f * g};
}

float TrafficDensity::SpikeChance(float gapDifficulty, float spikeChanceAtMax) {
    return gapDifficulty * spikeChanceAtMax;
}

bool TrafficDensity::IsOutOfRange(float cameraZ, float carZ, float backward, float forward) {
    return cameraZ > carZ + backward || cameraZ < carZ - forward;
}

}  // namespace game
