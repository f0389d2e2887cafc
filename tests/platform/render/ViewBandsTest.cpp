// How plain colours across the screen split its rows into bands, and what each band makes of
// the view under them.
#include <gtest/gtest.h>

#include "engine/backends/sdl_gl/ViewBands.h"

using namespace engine;

namespace {

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 0.5f};
constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.5f};

struct Row {
    int y0, y1;
    float keep;
    float red;  // of the tint's add
};

void ExpectRows(const ViewBands& bands, std::initializer_list<Row> rows) {
    ASSERT_EQ(bands.Bands().size(), rows.size());
    size_t i = 0;
    for (const Row& r : rows) {
        const ViewBand& b = bands.Bands()[i++];
        SCOPED_TRACE(i);
        EXPECT_EQ(b.y0, r.y0);
        EXPECT_EQ(b.y1, r.y1);
        EXPECT_FLOAT_EQ(b.tint.keep, r.keep);
        EXPECT_FLOAT_EQ(b.tint.add.x, r.red);
    }
}

}  // namespace

TEST(ViewBands, ColoursSplitTheRowsTheyCoverAndLieUnderThoseAlreadyThere) {
    ViewBands bands;
    bands.Reset(100);
    ASSERT_TRUE(bands.LayUnder(50, 100, kDim));  // the topmost colour comes first
    ASSERT_TRUE(bands.LayUnder(-10, 80, kRed));  // clamped to the screen
    // under the dim and over it the red: 0.5 · (0.5 · red + 0.5 · view)
    ExpectRows(bands, {{0, 50, 0.5f, 0.5f}, {50, 80, 0.25f, 0.25f}, {80, 100, 0.5f, 0.0f}});
    EXPECT_EQ(bands.Meeting(40, 60).size(), 2u);
    EXPECT_EQ(bands.Meeting(50, 80).size(), 1u);
    EXPECT_EQ(bands.Meeting(50, 80)[0].y0, 50);
    EXPECT_FALSE(bands.Hides());
    ASSERT_TRUE(bands.LayUnder(0, 100, {0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(bands.Hides());
    // the colours over the opaque one still show on it
    ExpectRows(bands, {{0, 50, 0.0f, 0.5f}, {50, 80, 0.0f, 0.25f}, {80, 100, 0.0f, 0.0f}});
}

TEST(ViewBands, AColourTheBandsHaveNoRoomForChangesNothing) {
    ViewBands bands;
    bands.Reset(100);
    for (int i = 1; i < ViewBands::kMaxBands - 1; ++i) ASSERT_TRUE(bands.LayUnder(i, i + 1, kRed));
    ASSERT_EQ(bands.Bands().size(), size_t(ViewBands::kMaxBands));
    EXPECT_FALSE(bands.LayUnder(50, 60, kDim));
    EXPECT_EQ(bands.Bands().size(), size_t(ViewBands::kMaxBands));
    EXPECT_FLOAT_EQ(bands.Bands().back().tint.keep, 1.0f);
    EXPECT_TRUE(bands.LayUnder(0, 100, kDim)) << "on the edges there are already";
}

TEST(ViewBands, ASmallerViewTakesTheRowsAtItsScale) {
    ViewBands bands;
    bands.Reset(720);
    ASSERT_TRUE(bands.LayUnder(0, 670, kRed));
    const ViewBands half = bands.Scaled(720, 360);
    ExpectRows(half, {{0, 335, 0.5f, 0.5f}, {335, 360, 1.0f, 0.0f}});
}
