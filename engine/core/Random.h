#pragma once
// The one seeded random generator of the game.

#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    /// Uniform float in [a, b]: either end may be returned.
    static float Range(float a, float b);
    /// Uniform integer in [a, b): b is never returned; returns a when b <= a.
    static int Range(int a, int b);
    /// Uniform float in [0, 1].
    static float Value();
    /// Raw 32-bit draw, for tests and the harness.
    static uint32_t NextU32();
};

}  // namespace engine
