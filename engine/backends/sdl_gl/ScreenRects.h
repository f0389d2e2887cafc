#pragma once
// What is left of a rectangle of the screen once the opaque pictures drawn over it are cut away,
// as a few rectangles: a draw scissored to each of them touches none of the pixels that would be
// painted over anyway. The capacity is fixed, so a frame allocates nothing; a cut the rectangles
// have no room for leaves a rectangle whole, so more may be drawn than shows, never less.

#include <array>
#include <span>

namespace engine {

/// Pixels [x0, x1) x [y0, y1) of the screen, y up from the bottom row.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    /// The pixels both hold (empty when they do not meet).
    PixelRect Meet(const PixelRect& o) const;
    /// Every pixel of `o` is one of these (an empty one always is).
    bool Holds(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;

    /// The pixels whose centres lie inside [min, max] with a margin to spare: those a quad with
    /// these corners covers whichever way the rasteriser rounds its edges.
    static PixelRect Inside(float minX, float minY, float maxX, float maxY);
    /// Every pixel a quad with these corners may touch.
    static PixelRect Around(float minX, float minY, float maxX, float maxY);
};

class ScreenRects {
  public:
    static constexpr int kMaxRects = 16;

    /// `whole` with nothing cut away yet (nothing at all when it is empty).
    explicit ScreenRects(const PixelRect& whole);
    /// Takes `cut` away from what is left.
    void Cut(const PixelRect& cut);
    /// What is left, in no particular order, no two overlapping.
    std::span<const PixelRect> Rects() const { return {rects.data(), size_t(count)}; }

  private:
    std::array<PixelRect, kMaxRects> rects{};
    int count = 0;
};

}  // namespace engine
