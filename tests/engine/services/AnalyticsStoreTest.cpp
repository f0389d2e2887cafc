/*
 * Checks the analytics store on disk and in memory: sessions and events are recorded, then read
 * back by a reading store or by queries on the same one. Events belong to the session begun last,
 * and that number carries on from one opening of the file to the next. The last test shows how the
 * two ways of opening differ on a damaged file: reading reports an error, while opening for use
 * replaces it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/AnalyticsStore.h"
#include "engine/testing/LogCapture.h"

namespace engine {
namespace {

class AnalyticsStoreFile : public ::testing::Test {
  protected:
    // The process id and test name keep runs apart. The folder is only cleared here, not created,
    // so Open() has to make it.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("lanesplit-analytics-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(AnalyticsStoreFile, RecordsOfEverySessionReadBackInOrder) {
    int64_t now = 1'700'000'000'000;
    for (int session = 1; session <= 2; ++session) {
        // The store is closed at the end of each round, so session number 2 can only come from the
        // file.
        auto store = AnalyticsStore::Open(dir);
        // Every reading moves the clock on by 10 ms, so later records get strictly larger times
        // and the EXPECT_LT checks cannot meet a tie.
        store->SetClock([&] { return now += 10; });
        EXPECT_EQ(store->BeginSession(), session);
        store->Record("game_analytics", "Run_" + std::to_string(session));
        store->Record("ad_revenue", "revenue", R"({"amount":0.5})");
    }
    std::string error;
    auto read = AnalyticsStore::OpenForReading(dir / AnalyticsStore::kFileName, error);
    ASSERT_TRUE(read) << error;
    const auto sessions = read->Sessions();
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_LT(sessions[0].startedMs, sessions[1].startedMs);
    const auto events = read->Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "Run_1");
    EXPECT_EQ(events[0].session, 1);
    EXPECT_EQ(events[2].name, "Run_2");
    EXPECT_EQ(events[3].service, "ad_revenue");
    EXPECT_EQ(events[3].params, R"({"amount":0.5})");
    EXPECT_LT(events[0].atMs, events[3].atMs);
}

TEST_F(AnalyticsStoreFile, FindSeesOnlyTheCurrentSession) {
    auto store = AnalyticsStore::InMemory();
    store->BeginSession();
    store->Record("analytics", "A");
    store->BeginSession();
    store->Record("analytics", "B");
    store->Record("analytics", "C");
    store->Record("mediation", "B");
    // Session 2 holds B and C under "analytics" and another B under "mediation": two by service,
    // one by service and name, and none for A from session 1.
    ASSERT_EQ(store->Find("analytics").size(), 2u);
    ASSERT_EQ(store->Find("analytics", "B").size(), 1u);
    EXPECT_EQ(store->Find("analytics", "A").size(), 0u);
}

TEST_F(AnalyticsStoreFile, AFileThatIsNotAStoreIsMovedAsideAndReadingItFails) {
    std::filesystem::create_directories(dir);
    const auto file = dir / AnalyticsStore::kFileName;
    std::ofstream(file) << "not a database at all, just some text that is long enough";
    std::string error;
    EXPECT_FALSE(AnalyticsStore::OpenForReading(file, error));
    EXPECT_NE(error.find("not an analytics store"), std::string::npos) << error;
    EXPECT_FALSE(AnalyticsStore::OpenForReading(dir / "missing.db", error));
    EXPECT_NE(error.find("no analytics store"), std::string::npos) << error;

    LogCapture log;
    // The failed reads above left the file in place; this opening moves it away and starts an
    // empty store that works.
    auto store = AnalyticsStore::Open(dir);
    store->Record("analytics", "After");
    EXPECT_EQ(store->Events().size(), 1u);
    size_t aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        aside += entry.path().filename().string().find(".broken-") != std::string::npos;
    EXPECT_EQ(aside, 1u);
    ASSERT_EQ(log.Texts("services", LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace engine
