#pragma once
// The clocks of the running world. Read through the static facade from any component.

#include <cstdint>

namespace engine {

/// The frame-time ceiling: a longer frame (a stalled machine, a debugger) counts as this long, so
/// the game slows down below 10 frames a second instead of jumping. At the bike's top speed one
/// frame then moves it a few metres, less than a car's length: a frame never carries it through
/// a car, and no more than five physics steps run in one frame.
inline constexpr float kMaximumDeltaTime = 0.1f;  // s

struct TimeState {
    float deltaTime = 0;          ///< scaled length of this frame, s (the physics step inside one)
    float unscaledDeltaTime = 0;  ///< real length of this frame, s, after the ceiling
    float timeScale = 1;          ///< 0 halts game time, physics and scaled waits
    double gameTime = 0;          ///< scaled seconds since the world started
    double realTime = 0;          ///< real seconds since the world started, never scaled
    float fixedDeltaTime = 0.02f;        ///< physics step length, s of game time
    float maximumDeltaTime = kMaximumDeltaTime;  ///< a longer frame counts as this long
    double physicsAccumulator = 0;
    uint64_t frameCount = 0;
    uint64_t physicsStepCount = 0;
    bool inPhysicsStep = false;
    int targetFrameRate = -1;  ///< -1: as fast as the display allows
};

class Time {
public:
    /// Scaled frame time; inside a physics step, the step length.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float TimeScale();
    /// Values below 0 are treated as 0.
    static void SetTimeScale(float scale);
    static double GameTime();
    static double RealTime();
    static uint64_t FrameCount();
    static float MaximumDeltaTime();
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();
};

}  // namespace engine
