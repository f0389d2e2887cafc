#include "engine/core/Random.h"

#include "engine/core/Statics.h"

namespace engine {
namespace {

// xoshiro128** : small, fast, and the same sequence on every platform for a seed.
struct Generator {
    uint32_t s[4];
    void Seed(uint64_t seed) {
        // splitmix64 spreads a small seed over the whole state
        for (int i = 0; i < 4; i += 2) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            z ^= z >> 31;
            s[i] = static_cast<uint32_t>(z);
            s[i + 1] = static_cast<uint32_t>(z >> 32);
        }
    }
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t Next() {
        const uint32_t result = Rotl(s[1] * 5, 7) * 9;
        const uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
};

Generator& Gen() {
    static Generator gen = [] {
        Generator g{};
        g.Seed(1);
        Statics::OnReset([] { Gen().Seed(1); });
        return g;
    }();
    return gen;
}

}  // namespace

void Random::Seed(uint64_t seed) { Gen().Seed(seed); }
uint32_t Random::NextU32() { return Gen().Next(); }

float Random::Value() {
    // 24 bits over [0, 2^24 - 1] divided by 2^24 - 1: both 0 and 1 are reachable
    return static_cast<float>(Gen().Next() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>((Gen().Next() * span) >> 32));
}

}  // namespace engine
