// The test log capture: what it keeps, how it filters, and that the sink it replaced comes back
// however the capturing scope is left.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"

namespace engine {
namespace {

using Texts = std::vector<std::string>;

TEST(LogCapture, KeepsEveryMessageAndFiltersByCategoryAndLevel) {
    LogCapture log;
    Log::Info("ui", "one");
    Log::Warning("audio", "two");
    Log::Error("ui", "three");
    Log::Debug("ui", "below the log's minimum level");
    struct Case {
        const char* category;
        LogLevel minimum;
        Texts want;
    };
    const Case cases[] = {
        {"", LogLevel::Debug, {"one", "two", "three"}},
        {"ui", LogLevel::Debug, {"one", "three"}},
        {"", LogLevel::Warning, {"two", "three"}},
        {"ui", LogLevel::Error, {"three"}},
        {"physics", LogLevel::Debug, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(log.Texts(c.category, c.minimum), c.want)
            << c.category << " " << ToString(c.minimum);
    ASSERT_EQ(log.Messages().size(), 3u);
    EXPECT_EQ(log.Messages()[1].level, LogLevel::Warning);
    EXPECT_EQ(log.Messages()[1].category, "audio");
    log.Clear();
    Log::Info("ui", "four");
    EXPECT_EQ(log.Texts(), Texts{"four"});
}

// Leaves through an early return, as a failed ASSERT does.
void CaptureAndLeaveEarly(bool leave) {
    LogCapture inner;
    Log::Info("core", "caught inside");
    if (leave) return;
    Log::Info("core", "never said");
}

TEST(LogCapture, GivesTheSinkBackWhenItsScopeEndsEarly) {
    LogCapture outer;
    CaptureAndLeaveEarly(true);
    Log::Info("core", "after the inner capture");
    EXPECT_EQ(outer.Texts(), Texts{"after the inner capture"});
}

}  // namespace
}  // namespace engine
