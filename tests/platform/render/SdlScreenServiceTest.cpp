/*
 * Checks that the sleep timeout set on the service reaches SDL's screen saver switch, which
 * belongs to the video subsystem, so a window is opened first.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/backends/sdl_gl/SdlScreenService.h"
#include "tests/platform/render/GlContext.h"

namespace engine {
namespace {

TEST(SdlScreenService, NeverSleepSwitchesTheScreenSaverOffAndTheSystemSettingBackOn) {
    testing_gl::GlContext gl;
    if (!gl.Open()) GTEST_SKIP() << gl.Error();
    SdlScreenService screen;
    // SDL 2 disables the screen saver by default, so it must have been enabled again by now.
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "the menus leave the screen to the system";
    screen.SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    EXPECT_EQ(screen.GetSleepTimeout(), SleepTimeout::NeverSleep);
    screen.SetSleepTimeout(SleepTimeout::SystemSetting);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

}  // namespace
}  // namespace engine
