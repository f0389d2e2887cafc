#include "engine/backends/sdl_gl/ScreenRects.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect PixelRect::Meet(const PixelRect& o) const {
    const PixelRect m{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1),
                      std::min(y1, o.y1)};
    return m.Empty() ? PixelRect{} : m;
}

bool PixelRect::Holds(const PixelRect& o) const {
    return o.Empty() || (o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1);
}

// A pixel's centre on an edge, or a hair from it once the edge is snapped to the rasteriser's
// sub-pixel grid, may go either way: only centres clearly inside count.
PixelRect PixelRect::Inside(float minX, float minY, float maxX, float maxY) {
    constexpr float kMargin = 1.0f / 32.0f;  // px, several steps of any sub-pixel grid
    const auto first = [](float low) { return int(std::ceil(low + kMargin - 0.5f)); };
    const auto end = [](float high) { return int(std::ceil(high - kMargin - 0.5f)); };
    const PixelRect r{first(minX), first(minY), end(maxX), end(maxY)};
    return r.Empty() ? PixelRect{} : r;
}

PixelRect PixelRect::Around(float minX, float minY, float maxX, float maxY) {
    return {int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX)),
            int(std::ceil(maxY))};
}

ScreenRects::ScreenRects(const PixelRect& whole) {
    if (!whole.Empty()) rects[count++] = whole;
}

// Each rectangle the cut meets gives way to what lies above, below, left and right of it.
void ScreenRects::Cut(const PixelRect& cut) {
    for (int i = 0; i < count;) {
        const PixelRect r = rects[i];
        const PixelRect hit = r.Meet(cut);
        if (hit.Empty()) {
            ++i;
            continue;
        }
        const PixelRect parts[4] = {{r.x0, hit.y1, r.x1, r.y1},
                                    {r.x0, r.y0, r.x1, hit.y0},
                                    {r.x0, hit.y0, hit.x0, hit.y1},
                                    {hit.x1, hit.y0, r.x1, hit.y1}};
        const int left = int(std::count_if(std::begin(parts), std::end(parts),
                                           [](const PixelRect& p) { return !p.Empty(); }));
        if (count - 1 + left > kMaxRects) {
            ++i;  // no room: it stays whole
            continue;
        }
        rects[i] = rects[--count];
        // the parts lie outside the cut: appended, they are passed over by the rest of the loop
        for (const PixelRect& p : parts)
            if (!p.Empty()) rects[count++] = p;
    }
}

}  // namespace engine
