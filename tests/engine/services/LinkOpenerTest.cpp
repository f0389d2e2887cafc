/*
 * Checks which links are handed to the desktop's opener, how a program start is reported, and how
 * the network state is chosen. A launcher set by the test records the argument list instead of
 * starting anything, so each link's fate can be read from `launched` and the log.
 */
#include <gtest/gtest.h>

#include "engine/services/LinkOpener.h"
#include "engine/services/NetworkReachability.h"
#include "engine/testing/LogCapture.h"

namespace engine {
namespace {

TEST(LinkOpener, OnlyHttpsLinksReachXdgOpenAndAsOneArgument) {
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://lanesplit.invalid/privacy", true},
        {"HTTPS://Lanesplit.invalid/p?a=1&b=2;rm -rf", false},  // a space is no part of a link
        {"HTTPS://Lanesplit.invalid/p?a=1&b=$(reboot)", true},  // no shell ever reads it
        {"http://lanesplit.invalid/privacy", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://lanesplit.invalid/\nsecond", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        LogCapture log;
        LinkOpener opener;
        std::vector<std::vector<std::string>> launched;
        opener.SetLauncher([&](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        EXPECT_EQ(opener.Open(c.url), c.opened);
        if (c.opened) {
            ASSERT_EQ(launched.size(), 1u);
            // The link must arrive as one unchanged argument; that is why "$(reboot)" stays plain
            // text.
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(launched.empty());
            EXPECT_EQ(log.Texts("services", LogLevel::Warning).size(), 1u);
        }
    }
}

TEST(LinkOpener, AProgramThatCannotStartIsReportedNotThrown) {
    // Spawn answers false when the program does not exist, so the caller needs no exception
    // handling.
    EXPECT_FALSE(LinkOpener::Spawn({"lanesplit-no-such-program-anywhere"}));
    EXPECT_TRUE(LinkOpener::Spawn({"true"}));
}

TEST(NetworkReachability, AFixedSourceAnswersWhateverTheMachineSays) {
    NetworkReachability network(NetworkSource::Offline);
    EXPECT_EQ(network.Current(), Reachability::NotReachable);
    network.SetSource(NetworkSource::Online);
    EXPECT_TRUE(network.IsReachable());
    // Compared with the machine's own answer, so the test passes both online and offline.
    network.SetSource(NetworkSource::Machine);
    EXPECT_EQ(network.Current(), NetworkReachability::MachineState());
}

}  // namespace
}  // namespace engine
