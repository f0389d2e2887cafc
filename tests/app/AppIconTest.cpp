#include <gtest/gtest.h>

#include <cmath>

#include "app/AppIcon.h"

using app::AppIcon;

namespace {

struct Icon {
    int size;
    std::vector<uint8_t> rgba;
    explicit Icon(int s) : size(s), rgba(AppIcon::Render(s)) {}
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size + x) * 4]; }
    // The mean of channel c over the block of `n` x `n` pixels at block (bx, by), alpha-weighted
    // for colour channels so transparent pixels do not darken an edge.
    float Block(int bx, int by, int n, int c) const {
        float sum = 0, weight = 0;
        for (int y = by * n; y < (by + 1) * n; ++y)
            for (int x = bx * n; x < (bx + 1) * n; ++x) {
                const float w = c == 3 ? 1.0f : At(x, y)[3] / 255.0f;
                sum += At(x, y)[c] * w;
                weight += w;
            }
        return weight > 0 ? sum / weight : 0;
    }
};

}  // namespace

TEST(AppIcon, EverySizeIsTheRoundedSquareWithTransparentCorners) {
    for (int size : AppIcon::kSizes) {
        const Icon icon(size);
        ASSERT_EQ(icon.rgba.size(), size_t(size) * size * 4);
        EXPECT_EQ(icon.At(0, 0)[3], 0) << size;
        EXPECT_EQ(icon.At(size - 1, size - 1)[3], 0) << size;
        EXPECT_EQ(icon.At(size / 2, size / 2)[3], 255) << size;
        EXPECT_EQ(icon.At(size / 2, 0)[3], 255) << size << ": the top edge's middle is inside";
        // the edge of the corner is smoothed, not stepped: some pixel there is partly covered
        bool partial = false;
        for (int x = 0; x < size / 4; ++x)
            partial |= icon.At(x, 0)[3] > 0 && icon.At(x, 0)[3] < 255;
        EXPECT_TRUE(partial) << size;
    }
}

TEST(AppIcon, SmallSizesAreTheLargePictureScaledDown) {
    const Icon large(256);
    for (int size : {16, 32, 64}) {
        const Icon small(size);
        const int n = 256 / size;
        float sum = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                for (int c = 0; c < 4; ++c)
                    sum += std::abs(large.Block(x, y, n, c) - small.At(x, y)[c]);
        // a thin line's subsamples land elsewhere at another size, so some pixels differ; the
        // picture as a whole does not
        EXPECT_LT(sum / (size * size * 4), 8) << size;
    }
}

TEST(AppIcon, AThemeFolderThatCannotBeMadeIsNamed) {
    std::string error;
    EXPECT_FALSE(AppIcon::WriteTheme("/proc/lanesplit-icons", error));
    EXPECT_NE(error.find("/proc/lanesplit-icons/16x16/apps/lanesplit.png"), std::string::npos)
        << error;
}
