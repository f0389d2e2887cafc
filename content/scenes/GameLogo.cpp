// GameLogo
//   [1] the picture: what covers a point of the unit square, back to front
//   [2] pixels: subsamples averaged with premultiplied colour
#include "content/scenes/GameLogo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace content {
namespace {

// ---- [1] the picture ----

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

constexpr Rgba kSkyTop{0.98f, 0.62f, 0.33f, 1}, kSkyHorizon{0.93f, 0.43f, 0.45f, 1};
constexpr Rgba kGrass{0.20f, 0.30f, 0.14f, 1}, kAsphalt{0.15f, 0.14f, 0.15f, 1};
constexpr Rgba kDash{0.92f, 0.90f, 0.84f, 1}, kHelmet{0.84f, 0.11f, 0.11f, 1};
constexpr Rgba kJacket{0.36f, 0.33f, 0.36f, 1}, kTyre{0.04f, 0.04f, 0.04f, 1};
constexpr Rgba kTailLight{1.0f, 0.24f, 0.18f, 1};
constexpr Rgba kBlueCar{0.20f, 0.38f, 0.75f, 1}, kYellowCar{0.95f, 0.70f, 0.15f, 1};
constexpr float kHorizon = 0.44f;  // of the height, from the top
constexpr float kCorner = 0.19f;   // corner radius, of the size

bool InRoundedSquare(float x, float y) {
    const float dx = std::max({kCorner - x, x - (1 - kCorner), 0.0f});
    const float dy = std::max({kCorner - y, y - (1 - kCorner), 0.0f});
    return dx * dx + dy * dy <= kCorner * kCorner;
}

bool InBox(float x, float y, float x0, float y0, float x1, float y1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// Half the road's width at height y: nothing at the horizon, past the icon's edges at the bottom.
float RoadHalfWidth(float y) {
    return (y - kHorizon) / (1 - kHorizon) * 0.95f + 0.01f;
}

// Two lane lines a third of the way out, dashed with dashes that shorten towards the horizon as
// they would in perspective.
bool InLaneLine(float x, float y) {
    if (y < kHorizon + 0.02f) return false;
    const float half = RoadHalfWidth(y);
    const float offset = std::abs(std::abs(x - 0.5f) - half / 3);
    const float depth = 1.0f / (y - kHorizon + 0.03f);  // grows towards the horizon
    return offset < half * 0.035f + 0.004f && std::fmod(depth * 0.45f, 1.0f) < 0.55f;
}

// A car ahead in each outer lane, and the rider between them in the middle one.
bool InTraffic(float x, float y, Rgba& colour) {
    if (InBox(x, y, 0.27f, 0.53f, 0.41f, 0.63f))
        return colour = y > 0.60f && (x < 0.30f || x > 0.38f) ? kTailLight : kBlueCar, true;
    if (InBox(x, y, 0.585f, 0.495f, 0.675f, 0.555f))
        return colour = y > 0.535f && (x < 0.605f || x > 0.655f) ? kTailLight : kYellowCar, true;
    return false;
}

bool InRider(float x, float y, Rgba& colour) {
    if (InBox(x, y, 0.44f, 0.50f, 0.56f, 0.61f)) return colour = kHelmet, true;
    if (InBox(x, y, 0.40f, 0.61f, 0.60f, 0.80f)) return colour = kJacket, true;
    if (InBox(x, y, 0.43f, 0.80f, 0.57f, 0.835f)) return colour = kTailLight, true;
    if (InBox(x, y, 0.465f, 0.835f, 0.535f, 0.96f)) return colour = kTyre, true;
    return false;
}

// The colour at (x, y) of the unit square, y down; transparent outside the rounded square.
Rgba Shade(float x, float y) {
    if (!InRoundedSquare(x, y)) return {};
    Rgba c;
    if (InRider(x, y, c) || InTraffic(x, y, c)) return c;
    if (y < kHorizon) return Mix(kSkyTop, kSkyHorizon, y / kHorizon);
    if (std::abs(x - 0.5f) > RoadHalfWidth(y)) return kGrass;
    return InLaneLine(x, y) ? kDash : kAsphalt;
}

// ---- [2] pixels ----

std::array<uint8_t, 4> Pixel(int px, int py, int size, int samples) {
    Rgba sum;  // premultiplied, so a half-covered edge pixel keeps its colour
    for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx) {
            const float x = (float(px) + (float(sx) + 0.5f) / samples) / float(size);
            const float y = (float(py) + (float(sy) + 0.5f) / samples) / float(size);
            const Rgba c = Shade(x, y);
            sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
        }
    const float n = float(samples * samples);
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    if (sum.a <= 0) return {0, 0, 0, 0};
    return {byte(sum.r / sum.a), byte(sum.g / sum.a), byte(sum.b / sum.a), byte(sum.a / n)};
}

}  // namespace

std::vector<uint8_t> GameLogo::Render(int size, int samples) {
    size = std::max(size, 1);
    samples = std::max(samples, 1);
    std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const auto p = Pixel(x, y, size, samples);
            std::copy(p.begin(), p.end(), rgba.begin() + (std::ptrdiff_t(y) * size + x) * 4);
        }
    return rgba;
}

}  // namespace content
