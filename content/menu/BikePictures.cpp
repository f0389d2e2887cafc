/*
 * Rasterises a side view of a bike into a small RGBA buffer and hands it to the sprite registry.
 * Register derives the axle positions from the look, lays down wheels, frame, engine, body and
 * seat, then lets DrawStyle add what belongs to the style. Each shape is a test on a point in
 * metres that Fill runs for every pixel. Nothing is blended, so a later shape replaces an earlier
 * one and the order of the calls is the order of the layers.
 */
#include "content/menu/BikePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/ui/Sprites.h"

namespace content {
namespace {

// 128 x 64 px at this scale cover about 2.91 x 1.45 m, which is why Register caps half the length
// at 1.35 m.
constexpr float kPixelsPerMetre = 44.0f;
constexpr float kWheelRadius = 0.33f;  // m
constexpr glm::vec4 kTyre{0.08f, 0.08f, 0.09f, 1.0f};
constexpr glm::vec4 kSeat{0.1f, 0.09f, 0.08f, 1.0f};
constexpr glm::vec4 kEngine{0.55f, 0.56f, 0.6f, 1.0f};

// A canvas in metres: x along the bike from its centre, y up from the road.
class SideView {
  public:
    SideView() : rgba(static_cast<size_t>(BikePictures::width * BikePictures::height) * 4, 0) {}

    void Box(float x0, float x1, float y0, float y1, const glm::vec4& c) {
        Fill([&](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }, c);
    }
    void Ring(float cx, float cy, float inner, float outer, const glm::vec4& c) {
        Fill(
            [&](float x, float y) {
                const float r = std::hypot(x - cx, y - cy);
                return r >= inner && r <= outer;
            },
            c);
    }
    /// A slanted strip: from (x0, y0..y0+h) to (x1, y1..y1+h).
    void Slant(float x0, float y0, float x1, float y1, float h, const glm::vec4& c) {
        // h is measured straight up, not across the strip. x0 and x1 may come in either order but
        // must differ, since the slope divides by their distance.
        Fill(
            [&](float x, float y) {
                if (x < std::min(x0, x1) || x > std::max(x0, x1)) return false;
                const float base = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
                return y >= base && y <= base + h;
            },
            c);
    }
    std::vector<uint8_t> rgba;

  private:
    template <typename Inside>
    void Fill(Inside inside, const glm::vec4& c) {
        for (int row = 0; row < BikePictures::height; ++row)
            for (int col = 0; col < BikePictures::width; ++col) {
                // The half pixel samples the pixel's centre: column 0 lies at (0.5 - 64) / 44 =
                // -1.44 m.
                const float x =
                    (static_cast<float>(col) + 0.5f - BikePictures::width * 0.5f) / kPixelsPerMetre;
                // Rows count down from the top while y counts up. The 0.04 m drop puts the road
                // just inside the lower edge: row 63 is y = -0.03.
                const float y =
                    (BikePictures::height - static_cast<float>(row) - 0.5f) / kPixelsPerMetre -
                    0.04f;
                if (!inside(x, y)) continue;
                uint8_t* p = &rgba[static_cast<size_t>(row * BikePictures::width + col) * 4];
                for (int k = 0; k < 4; ++k)
                    p[k] = static_cast<uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
            }
    }
};

// What sets the styles apart from the side: the screen, the fairing and the seat's height.
void DrawStyle(SideView& c, const BikeLook& look, float front, float rear) {
    // A style without a case would keep just the common shapes.
    switch (look.style) {
        case BikeStyle::Sport:
        case BikeStyle::Hyper:
            c.Slant(front - 0.55f, 0.35f, front - 0.05f, 0.45f, 0.45f, look.paint);
            c.Slant(front - 0.45f, 0.95f, front - 0.15f, 0.88f, 0.16f, look.trim);
            break;
        case BikeStyle::Tourer:
            c.Slant(front - 0.55f, 0.4f, front - 0.1f, 0.45f, 0.5f, look.paint);
            c.Slant(front - 0.45f, 0.95f, front - 0.25f, 1.2f, 0.14f, look.trim);
            c.Box(rear - 0.05f, rear + 0.45f, 0.8f, 1.1f, look.paint);
            break;
        case BikeStyle::Cruiser:
            c.Box(front - 0.4f, front - 0.32f, 0.6f, 1.15f, kEngine);
            break;
        case BikeStyle::Supermoto:
            c.Slant(front - 0.55f, 0.85f, front + 0.05f, 0.72f, 0.07f, look.trim);
            c.Slant(rear - 0.1f, 0.95f, rear + 0.6f, 0.88f, 0.07f, look.trim);
            break;
        case BikeStyle::Naked:
            // An inner radius of 0 makes the ring a full disc.
            c.Ring(front - 0.3f, 0.95f, 0.0f, 0.1f, look.trim);
            break;
    }
}

}  // namespace

void BikePictures::Register(const BikeEntry& entry) {
    if (entry.bike.menuSelectionSprite.empty()) return;
    const BikeLook& look = entry.look;
    // A look 2.1 m long gives half = 1.05 and axles at +0.72 and -0.72, so the tyres end exactly
    // at the bike's length.
    const float half = std::min(0.5f * look.length, 1.35f);
    const float front = half - kWheelRadius, rear = -half + kWheelRadius;
    const bool low = look.style == BikeStyle::Cruiser;
    SideView c;
    for (float x : {front, rear}) {
        c.Ring(x, kWheelRadius, kWheelRadius - 0.08f, kWheelRadius, kTyre);
        c.Ring(x, kWheelRadius, kWheelRadius - 0.14f, kWheelRadius - 0.08f, look.trim);
    }
    c.Slant(rear, 0.35f, front, 0.45f, 0.08f, kEngine);
    c.Box(-0.35f, 0.25f, 0.3f, 0.6f, kEngine);
    c.Box(rear + 0.2f, front - 0.35f, 0.55f, low ? 0.7f : 0.8f, look.paint);
    c.Slant(-0.1f, low ? 0.7f : 0.8f, front - 0.3f, low ? 0.75f : 0.9f, 0.16f, look.paint);
    c.Slant(rear - 0.05f, low ? 0.68f : 0.85f, -0.1f, low ? 0.7f : 0.82f, 0.08f, kSeat);
    // Drawn last so that the style's parts lie over the body.
    DrawStyle(c, look, front, rear);
    engine::Sprites::Register(entry.bike.menuSelectionSprite, width, height, std::move(c.rgba));
}

}  // namespace content
