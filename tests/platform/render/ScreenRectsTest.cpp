// What is left of a rectangle of the screen once opaque pictures are cut out of it, and which
// pixels a quad surely covers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/sdl_gl/ScreenRects.h"

using namespace engine;

namespace {

constexpr int kSize = 40;

// How many of the rectangles hold each pixel of a kSize x kSize screen.
std::vector<int> Coverage(std::span<const PixelRect> rects) {
    std::vector<int> times(kSize * kSize, 0);
    for (const PixelRect& r : rects)
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) ++times[size_t(y) * kSize + x];
    return times;
}

bool In(const PixelRect& r, int x, int y) {
    return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
}

}  // namespace

TEST(ScreenRects, WhatIsLeftHoldsEveryPixelOutsideTheCutsOnceAndNoneInside) {
    const PixelRect whole{2, 3, 37, 31};
    struct Case {
        const char* name;
        std::vector<PixelRect> cuts;
        int rects;  // as few as the shape needs; -1: any number
    } cases[] = {
        {"nothing cut", {}, 1},
        {"a hole in the middle", {{10, 10, 20, 20}}, 4},
        {"across the left edge", {{0, 10, 20, 20}}, 3},
        {"over a corner", {{30, 25, 45, 45}}, 2},
        {"a band across", {{0, 10, 45, 20}}, 2},
        {"beside it, not meeting it", {{37, 0, 40, 40}}, 1},
        {"all of it", {{0, 0, 40, 40}}, 0},
        {"two holes that overlap", {{10, 10, 20, 20}, {15, 15, 30, 25}}, -1},
        {"an empty cut", {{20, 20, 20, 30}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenRects left(whole);
        for (const PixelRect& cut : c.cuts) left.Cut(cut);
        if (c.rects >= 0) {
            EXPECT_EQ(left.Rects().size(), size_t(c.rects));
        }
        const std::vector<int> times = Coverage(left.Rects());
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                bool shows = In(whole, x, y);
                for (const PixelRect& cut : c.cuts) shows = shows && !In(cut, x, y);
                ASSERT_EQ(times[size_t(y) * kSize + x], shows ? 1 : 0) << x << ", " << y;
            }
    }
}

TEST(ScreenRects, ACutWithoutRoomLeavesTooMuchNeverTooLittle) {
    ScreenRects left({0, 0, kSize, kSize});
    std::vector<PixelRect> cuts;
    for (int i = 0; i < 12; ++i) cuts.push_back({3 * i + 1, 3 * i + 1, 3 * i + 2, 3 * i + 2});
    for (const PixelRect& cut : cuts) left.Cut(cut);
    ASSERT_LE(left.Rects().size(), size_t(ScreenRects::kMaxRects));
    const std::vector<int> times = Coverage(left.Rects());
    int kept = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            bool cut = false;
            for (const PixelRect& c : cuts) cut = cut || In(c, x, y);
            if (!cut) {
                ASSERT_EQ(times[size_t(y) * kSize + x], 1) << x << ", " << y;
            }
            kept += cut ? times[size_t(y) * kSize + x] : 0;
        }
    EXPECT_GT(kept, 0) << "some cut had no room";
    EXPECT_LT(kept, 12) << "the first cuts were made";
}

// A pixel belongs to a quad when its centre lies inside; a centre on an edge, or a hair from it,
// might go either way, so only the clear ones count.
TEST(ScreenRects, AQuadSurelyCoversThePixelsWhoseCentresLieClearlyInside) {
    struct Case {
        const char* name;
        float min, max;  // the quad's corners along x (y the same)
        int first, end;  // the pixels it surely covers along x
    } cases[] = {
        {"on whole pixels", 10.0f, 20.0f, 10, 20},
        {"edges through pixel centres", 10.5f, 20.5f, 11, 20},
        {"edges a hair short of centres", 10.49f, 20.51f, 11, 20},
        {"edges clear of centres", 10.4f, 20.6f, 10, 21},
        {"narrower than a pixel's centre", 10.6f, 11.4f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelRect r = PixelRect::Inside(c.min, c.min, c.max, c.max);
        EXPECT_EQ(r, (PixelRect{c.first, c.first, c.end, c.end}));
        const PixelRect around = PixelRect::Around(c.min, c.min, c.max, c.max);
        EXPECT_TRUE(around.Holds(r));
        EXPECT_LE(around.x0, int(c.min));
        EXPECT_GE(around.x1, int(c.max + 0.5f));
    }
}
