#pragma once
// What the interface lays over the 3D view, row by row: the screen's rows split into horizontal
// bands, each with the ViewTint that the plain colours spanning the screen's width over it make
// of the view. A wash that keeps clear of a banner's band then tints only its own rows, and the
// 3D pass draws each band with its own tint instead of the interface blending the wash over it.
// Besides, the large opaque pictures of the interface cut holes in the view: nothing of it shows
// there, so it need not be drawn there. The capacity is fixed, so a frame allocates nothing.

#include <array>
#include <glm/glm.hpp>
#include <span>

#include "engine/backends/sdl_gl/ScreenRects.h"
#include "engine/backends/sdl_gl/ViewTint.h"

namespace engine {

/// Rows [y0, y1) of the screen, y up from the bottom row, and what lies over the view there.
struct ViewBand {
    int y0 = 0, y1 = 0;
    ViewTint tint;
};

class ViewBands {
  public:
    static constexpr int kMaxBands = 8;
    /// Each hole splits what is left of the view into more scissored draws of all of it.
    static constexpr int kMaxHoles = 2;

    /// One band over rows [0, height) with `tint`: at first the view as it stands.
    void Reset(int height, const ViewTint& tint = {});
    /// `color` (alpha: how much of it covers) is laid over the view's rows [y0, y1), clamped to
    /// the screen, under what the bands already lay there. False, changing nothing, when the
    /// bands would run out.
    bool LayUnder(int y0, int y1, glm::vec4 color);
    /// The rows as bands, bottom first, with no gaps between them.
    std::span<const ViewBand> Bands() const { return {bands.data(), size_t(count)}; }
    /// The bands that rows [y0, y1) meet.
    std::span<const ViewBand> Meeting(int y0, int y1) const;
    /// Nothing of the view shows in any band.
    bool Hides() const;
    /// An opaque picture of the interface covers `hole`: the view need not be drawn there.
    /// False, changing nothing, when the holes would run out.
    bool CutHole(const PixelRect& hole);
    std::span<const PixelRect> Holes() const { return {holes.data(), size_t(holeCount)}; }
    /// The rows at `toHeight` rows for a screen of `fromHeight`, as a smaller view is drawn.
    /// Without the holes: the smaller view is stretched over the screen, and the pixels along
    /// a hole's edge would take in some of what was never drawn inside it.
    ViewBands Scaled(int fromHeight, int toHeight) const;

  private:
    /// Makes a band edge at row y (inside the screen), splitting the band across it.
    void SplitAt(int y);
    bool HasEdgeAt(int y) const;

    std::array<ViewBand, kMaxBands> bands{};
    int count = 0;
    std::array<PixelRect, kMaxHoles> holes{};
    int holeCount = 0;
};

}  // namespace engine
