/*
 * Keeps the screen's rows as an ordered, gapless run of bands, each with one tint. Reset must come
 * first, since it makes the band that the others are split from. LayUnder then cuts bands at a
 * colour's edges and composes the colour beneath what they hold, so colours must arrive topmost
 * first.
 */
#include "engine/backends/sdl_gl/ViewBands.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ViewBands::Reset(int height, const ViewTint& tint) {
    bands[0] = {0, std::max(height, 0), tint};
    count = 1;
    holeCount = 0;
}

bool ViewBands::HasEdgeAt(int y) const {
    const int top = bands[count - 1].y1;
    return y <= 0 || y >= top ||
           std::any_of(bands.begin(), bands.begin() + count,
                       [y](const ViewBand& b) { return b.y0 == y; });
}

void ViewBands::SplitAt(int y) {
    if (HasEdgeAt(y)) return;
    int i = 0;
    while (bands[i].y1 <= y) ++i;
    // The shift leaves a copy of band i in both slots, so each half keeps the tint: rows 0 to 100
    // split at 40 become 0 to 40 and 40 to 100. It needs a free slot, which LayUnder checks
    // beforehand.
    std::copy_backward(bands.begin() + i, bands.begin() + count, bands.begin() + count + 1);
    bands[i].y1 = y;
    bands[i + 1].y0 = y;
    ++count;
}

bool ViewBands::LayUnder(int y0, int y1, glm::vec4 color) {
    if (count == 0) return false;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, bands[count - 1].y1);
    if (y1 <= y0) return true;  // off the screen: nothing of the view lies under it
    // Counted before either split, so that a refusal leaves the bands untouched.
    const int splits = int(!HasEdgeAt(y0)) + int(!HasEdgeAt(y1));
    if (count + splits > kMaxBands) return false;
    SplitAt(y0);
    SplitAt(y1);
    ViewTint cover;
    cover.LayOver(color);
    for (int i = 0; i < count; ++i) {
        if (bands[i].y0 < y0 || bands[i].y1 > y1) continue;
        ViewTint under = cover;
        under.LayUnder(bands[i].tint);
        bands[i].tint = under;
    }
    return true;
}

std::span<const ViewBand> ViewBands::Meeting(int y0, int y1) const {
    int first = 0;
    while (first < count && bands[first].y1 <= y0) ++first;
    int last = first;
    while (last < count && bands[last].y0 < y1) ++last;
    return {bands.data() + first, size_t(last - first)};
}

bool ViewBands::Hides() const {
    return std::all_of(bands.begin(), bands.begin() + count,
                       [](const ViewBand& b) { return b.tint.Hides(); });
}

bool ViewBands::CutHole(const PixelRect& hole) {
    if (hole.Empty()) return true;
    if (holeCount == kMaxHoles) return false;
    holes[holeCount++] = hole;
    return true;
}

ViewBands ViewBands::Scaled(int fromHeight, int toHeight) const {
    ViewBands out = *this;
    out.holeCount = 0;
    if (fromHeight <= 0) return out;
    // Neighbours share an edge and so round alike, leaving no gap, but a thin band can become
    // empty: from 1080 rows to 360, row 1 lands on 0.
    const auto row = [&](int y) { return int(std::lround(double(y) * toHeight / fromHeight)); };
    for (int i = 0; i < count; ++i) {
        out.bands[i].y0 = row(bands[i].y0);
        out.bands[i].y1 = row(bands[i].y1);
    }
    return out;
}

}  // namespace engine
