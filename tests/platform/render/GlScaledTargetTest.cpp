/*
 * Checks how a frame drawn at a reduced size is sized and then stretched over the window. The size
 * arithmetic is tested without a GL context; the stretching needs one and is skipped where none
 * opens. That second test binds the target, draws into it, presents it, then reads back whatever
 * framebuffer Present leaves bound for reading.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/sdl_gl/GlScaledTarget.h"
#include "tests/platform/render/GlContext.h"

namespace engine {
namespace {

// Halves round up: 1281 x 721 at 0.5 is 640.5 x 360.5 and gives 641 x 361. A scale of 0 still
// gives one pixel a side, and a scale of 3 stops at the full size.
TEST(GlScaledTarget, SizesFollowTheScaleAndNeverVanish) {
    struct {
        int w, h;
        float scale;
        int outW, outH;
    } cases[] = {{1280, 720, 0.5f, 640, 360},
                 {1281, 721, 0.5f, 641, 361},
                 {1920, 1080, 1.0f, 1920, 1080},
                 {10, 10, 0.0f, 1, 1},
                 {100, 50, 3.0f, 100, 50}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        GlScaledTarget::ScaledSize(c.w, c.h, c.scale, w, h);
        EXPECT_EQ(w, c.outW) << c.w << "x" << c.h << " at " << c.scale;
        EXPECT_EQ(h, c.outH) << c.w << "x" << c.h << " at " << c.scale;
    }
}

TEST(GlScaledTarget, TheSmallFrameIsStretchedOverTheWholeWindow) {
    testing_gl::GlContext gl;
    if (!gl.Open()) GTEST_SKIP() << gl.Error();
    GlScaledTarget target;
    ASSERT_TRUE(target.Bind(32, 32));
    // left half red, right half blue, drawn at the target's own size
    glViewport(0, 0, 32, 32);
    // The scissor also limits glClear, so it is off for the blue and on for the red in columns 0
    // to 15.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 16, 32);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    target.Present(64, 64);

    std::vector<uint8_t> rgba(64 * 64 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    auto at = [&](int x, int y) { return &rgba[(size_t(y) * 64 + x) * 4]; };
    // Columns 28 and 36 of 64 come from 14 and 18 of 32, either side of the colour edge at 16.
    // Copied unstretched, column 28 would be blue.
    for (int y : {0, 32, 63}) {
        EXPECT_EQ(at(4, y)[0], 255) << "red on the left, row " << y;
        EXPECT_EQ(at(28, y)[0], 255) << "the left half is the window's left half, row " << y;
        EXPECT_EQ(at(36, y)[2], 255) << "blue on the right, row " << y;
        EXPECT_EQ(at(63, y)[2], 255) << "up to the window's edge, row " << y;
    }

    // Binding again with other measures must resize a target already in use.
    ASSERT_TRUE(target.Bind(16, 8));
    EXPECT_EQ(target.Width(), 16);
    EXPECT_EQ(target.Height(), 8);
}

}  // namespace
}  // namespace engine
