#pragma once
// How dense the traffic is for a density value g: the same-lane spacing, the window ahead of the
// rider where recycled cars are placed, the chance of a spike block, and when a car has left the
// range around the camera. Pure arithmetic shared by the pool and its tests.

namespace game {

/// Distances ahead of the rider, in metres, between which a recycled car is placed.
struct SpawnWindow {
    float minZ = 0;
    float maxZ = 0;
};

class TrafficDensity {
  public:
    /// g clamped to [0, 1]: spacing and window never go beyond their densest values.
    static float ClampedGap(float gapDifficulty);
    /// Smallest distance along z between two cars of one lane, m:
    /// max(m, 35 + (m - 35) g) with g clamped; 35 at g = 0, m at g = 1.
    static float SameLaneSpacing(float gapDifficulty, float minAbsoluteSameLaneSpacing);
    /// (260 - 120 g, 360 - 140 g) with g clamped.
    static SpawnWindow Window(float gapDifficulty);
    /// g x spikeChanceAtMax with g NOT clamped: a chance of 1 or more makes a block every time.
    static float SpikeChance(float gapDifficulty, float spikeChanceAtMax);
    /// The car is more than `backward` behind or more than `forward` ahead of the camera
    /// (strict: exactly `backward` behind stays).
    static bool IsOutOfRange(float cameraZ, float carZ, float backward, float forward);
    /// Two-way traffic runs against the rider on lanes whose marker is at x <= 0.
    static bool FacesOncoming(bool twoWay, float laneX) { return twoWay && laneX <= 0.0f; }
};

}  // namespace game
