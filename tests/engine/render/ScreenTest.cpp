/*
 * Checks sleep timeout requests made through the static Screen calls, first with a Harness
 * supplying a headless screen that records them, then with a bare World where no screen service
 * exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/null/NullScreenService.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

namespace engine {
namespace {

TEST(Screen, TheHeadlessScreenRecordsEverySleepTimeoutAskedFor) {
    Harness h;
    EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_TRUE(h.GetScreen().SleepTimeoutRequests().empty());
    // The repeated value must be recorded twice: the service lists requests, not changes.
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::NeverSleep);
    Screen::SetSleepTimeout(SleepTimeout::SystemSetting);
    const std::vector<SleepTimeout> asked{SleepTimeout::NeverSleep, SleepTimeout::NeverSleep,
                                          SleepTimeout::SystemSetting};
    EXPECT_EQ(h.GetScreen().SleepTimeoutRequests(), asked);
    EXPECT_EQ(h.GetScreen().GetSleepTimeout(), SleepTimeout::SystemSetting);
}

// The one warning is given once per process, so an earlier test may already have had it.
TEST(Screen, WithoutAScreenServiceARequestIsDroppedWithAtMostOneLine) {
    // No Harness is made here, so Screen has no service to pass a request to.
    World world;
    world.Step(1.0f / 60);
    LogCapture log;
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    const std::vector<std::string> lines = log.Texts();
    // A dropped request is not remembered: the getter still gives the setting that holds when
    // nothing has been asked for.
    EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_EQ(Screen::Service(), nullptr);
    ASSERT_LE(lines.size(), 1u);
    for (const std::string& line : lines) EXPECT_NE(line.find("ScreenService"), std::string::npos);
}

}  // namespace
}  // namespace engine
