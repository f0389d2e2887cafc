/*
 * Drives the analytics command end to end: sessions are recorded into a scratch folder, the
 * command is run in this process on that folder, and its table or HTML page is checked. The
 * helpers that record a session must run before the command, since without a store it fails, which
 * has a test of its own. One test skips the store and hands rows straight to the page to check its
 * escaping. The last one opens the written page in headless Chromium and reads the DOM back, so
 * what the page's script drew can be counted.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/AnalyticsPage.h"
#include "app/AnalyticsReport.h"
#include "app/App.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "engine/services/Services.h"
#include "engine/testing/Harness.h"
#include "game/services/AppmetricaAnalytics.h"

extern char** environ;

namespace app {
namespace {

class AnalyticsCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep the stores of parallel runs and of different tests
        // apart; a shared one would change the session counts.
        dir = std::filesystem::temp_directory_path() /
              ("lanesplit-analytics-cmd-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left. The folder is not made
        // here: the missing-store test needs it absent.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// A short endless ride recorded in the store under `dir`: one session.
    void Play() {
        auto parsed = ScenarioParser::Parse(
            R"({"seed": 3, "duration": 5, "scene": 2, "traffic": false,
                "prefs": {"currentMode": 2}, "input": [{"t": 0, "press": "gas"}]})");
        ASSERT_TRUE(std::holds_alternative<Scenario>(parsed));
        ScenarioRunner runner(std::get<Scenario>(parsed), nullptr, nullptr, dir);
        SimSummary summary;
        // A true result is a failure. A failed ASSERT leaves only this helper, not the test that
        // called it, so the test's own checks still run after it.
        ASSERT_FALSE(runner.Run(summary));
    }
    /// A session in which both ad networks paid for a few impressions.
    void EarnRevenue() {
        // The report calls below take no handle to the harness, so it has to stay alive until the
        // last of them has been made.
        engine::Harness h({.analyticsDir = dir});
        using F = game::AppmetricaAnalytics::AdFormat;
        const engine::MediationAdInfo banner{.revenue = 0.002,
                                             .networkName = "ApplovinMax",
                                             .adUnitIdentifier = "b",
                                             .placement = "",
                                             .adFormat = "BANNER"};
        const engine::AdPaidValue native{
            .valueMicros = 15'000, .currencyCode = "USD", .precision = 0};
        // Three of each, which gives the totals the report is checked for: 3 x 0.002 = 0.006 for
        // the banner and, as 15'000 micros are 0.015, 3 x 0.015 = 0.045 for the native ad.
        for (int i = 0; i < 3; ++i) {
            game::AppmetricaAnalytics::ReportRevenue_Applovin(&banner, F::Banner);
            game::AppmetricaAnalytics::ReportRevenue_Admob(&native, F::NativeAd, "n");
        }
    }
    int Run(std::vector<std::string> args) {
        out.str({});
        App application(out, err);
        RegisterCommands(application);
        // Goes in front of the test's own words, so {"--html", p} runs as analytics --data-dir DIR
        // --html p.
        args.insert(args.begin(), {"analytics", "--data-dir", dir.string()});
        return application.Run(args);
    }

    std::filesystem::path dir;
    std::ostringstream out, err;
};

TEST_F(AnalyticsCommand, APlayedSessionShowsItsEventsAsATable) {
    Play();
    ASSERT_EQ(Run({}), 0) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("1 sessions"), std::string::npos) << text;
    // The newline after the 1 pins the whole count, as 1 alone would also match 12; the number of
    // spaces is left open so column widths may change.
    EXPECT_TRUE(
        std::regex_search(text, std::regex(R"(game_analytics +GameStarted_Mode_Endless +1\n)")))
        << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(analytics +remote_fetch +1\n)"))) << text;
    EXPECT_NE(text.find("(no revenue recorded)"), std::string::npos);
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(run 1 +session 1\n)"))) << text;
}

TEST_F(AnalyticsCommand, AMissingStoreIsAnErrorNamingIt) {
    EXPECT_EQ(Run({}), 1);
    EXPECT_NE(err.str().find("no analytics store at " + (dir / "analytics.db").string()),
              std::string::npos)
        << err.str();
}

TEST_F(AnalyticsCommand, RevenueIsSummedByNetworkAndFormat) {
    EarnRevenue();
    ASSERT_EQ(Run({}), 0) << err.str();
    EXPECT_TRUE(std::regex_search(out.str(), std::regex(R"(Admob_Native +Native +3 +0\.045000)")))
        << out.str();
    EXPECT_TRUE(std::regex_search(out.str(), std::regex(R"(ApplovinMax +Banner +3 +0\.006000)")))
        << out.str();
}

// The same closing tag is put in an event name, shown as markup, and in a network name, shown in
// script data. Each place needs its own escape: entities are not decoded inside a script, so there
// the slash gets a backslash instead.
TEST(AnalyticsPage, TextFromTheStoreCannotBreakOutOfThePage) {
    const std::vector<engine::StoredSession> sessions{{1, 1'000}};
    const std::vector<engine::StoredEvent> events{
        {1, 1, 1'000, 0, "game_analytics", "</script><b>x</b>", "{}"},
        {2, 1, 2'000, 0, "ad_revenue", "revenue",
         R"({"amount": 1.5, "adType": "Banner", "adNetwork": "</script>"})"}};
    const std::string html = AnalyticsPage::Html(AnalyticsReport::From(sessions, events), "/s");
    EXPECT_EQ(html.find("<b>x</b>"), std::string::npos);
    EXPECT_NE(html.find("&lt;/script&gt;&lt;b&gt;"), std::string::npos);
    EXPECT_NE(html.find(R"(<\/script> / Banner)"), std::string::npos);
    EXPECT_EQ(html.find("http"), html.find("http-equiv"));  // nothing to fetch
}

// The chromium found on the PATH, or empty.
std::string Chromium() {
    for (const char* name : {"chromium", "chromium-browser"}) {
        const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return name;
    }
    return {};
}

// The page's DOM after its script ran, as a headless browser with no network dumps it.
std::string DumpDom(const std::string& browser, const std::filesystem::path& page,
                    const std::filesystem::path& profile) {
    // timeout ends a browser that hangs after 60 seconds, so the wait below does not block the
    // tests for ever.
    std::vector<std::string> args{"timeout",
                                  "60",
                                  browser,
                                  "--headless",
                                  "--disable-gpu",
                                  "--no-first-run",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--user-data-dir=" + profile.string()};
    if (::geteuid() == 0) args.push_back("--no-sandbox");  // root has no sandbox to drop into
    args.push_back("--dump-dom");
    args.push_back("file://" + page.string());
    // The pointers lead into the strings of args, which must not change from here until the spawn.
    // The list has to end in a null.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::filesystem::path dom = profile.parent_path() / "dom.html";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Output goes to a file, not a pipe, so the browser cannot block on a full pipe while this
    // process only waits for it.
    posix_spawn_file_actions_addopen(&files, 1, dom.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "timeout", &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return {};
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(dom);
    return {std::istreambuf_iterator<char>(in), {}};
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(AnalyticsCommand, ThePageDrawsItsPlotsInAHeadlessBrowserWithoutANetwork) {
    Play();
    Play();
    EarnRevenue();
    const std::filesystem::path page = dir / "analytics.html";
    ASSERT_EQ(Run({"--html", page.string()}), 0) << err.str();
    ASSERT_TRUE(std::filesystem::exists(page));
    const std::string browser = Chromium();
    if (browser.empty())
        GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh installs it); the "
                        "page was written but not opened";
    const std::string dom = DumpDom(browser, page, dir / "profile");
    ASSERT_NE(dom.find("data-plots=\"drawn\""), std::string::npos) << dom.substr(0, 2000);
    EXPECT_NE(
        dom.find(
            R"(data-drawn="{&quot;sessions&quot;:3,&quot;revenue&quot;:2,&quot;funnel&quot;:12}")"),
        std::string::npos);
    EXPECT_EQ(Count(dom, "class=\"bar\""), 3u);           // a bar per session
    EXPECT_EQ(Count(dom, "class=\"series\""), 2u);        // a line per network and format
    EXPECT_EQ(Count(dom, "class=\"step reached\""), 3u);  // first launch, runs 1 and 2
    // The closing quote keeps reached steps out of this count: 3 reached and 9 others make the 12
    // funnel steps stated above.
    EXPECT_EQ(Count(dom, "class=\"step\""), 9u);
}

}  // namespace
}  // namespace app
