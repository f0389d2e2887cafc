/*
 * Checks that the static preference calls act on the store installed last, fall back to memory
 * with one log message when there is none, and find an empty store under each new harness. The
 * current store is shared by the whole process, so the tests without a harness call ResetAll
 * before and after to keep their state from each other.
 */
#include <gtest/gtest.h>

#include "engine/core/Statics.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

using engine::Prefs;
using engine::PrefStore;

TEST(Prefs, ForwardsToTheCurrentStore) {
    engine::Statics::ResetAll();
    auto first = PrefStore::InMemory();
    auto second = PrefStore::InMemory();
    Prefs::SetStore(first.get());
    Prefs::SetInt("numOfCoins", 5);
    Prefs::SetFloat("adRevenue", 1.5f);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(first->GetInt("numOfCoins"), 5);
    // The keys come back sorted, not in the order they were set: numOfCoins was written first.
    EXPECT_EQ(Prefs::Keys(), (std::vector<std::string>{"adRevenue", "numOfCoins"}));

    Prefs::SetStore(second.get());
    EXPECT_FALSE(Prefs::HasKey("numOfCoins"));
    EXPECT_EQ(Prefs::GetInt("numOfCoins", 9), 9);
    engine::Statics::ResetAll();
    EXPECT_FALSE(Prefs::HasStore());
}

TEST(Prefs, WithoutAStoreFallsBackToMemoryAndSaysSoOnce) {
    engine::Statics::ResetAll();
    {
        engine::LogCapture log;
        Prefs::SetInt("sound", 0);
        EXPECT_EQ(Prefs::GetInt("sound", 1), 0);
        const std::vector<std::string> logs = log.Texts();
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("Prefs::SetStore"), std::string::npos);
    }

    // A reset forgets the fallback's values too.
    engine::Statics::ResetAll();
    {
        engine::LogCapture quiet;
        EXPECT_EQ(Prefs::GetInt("sound", 1), 1);
    }
    engine::Statics::ResetAll();
}

TEST(Prefs, EachHarnessStartsWithAnEmptyInMemoryStore) {
    {
        engine::Harness h;
        EXPECT_TRUE(h.GetPrefs().IsInMemory());
        EXPECT_EQ(&Prefs::Store(), &h.GetPrefs());
        Prefs::SetInt("numOfCoins", 500);
    }
    // The harness takes its store away when its scope ends, so the 500 cannot reach the next one.
    EXPECT_FALSE(Prefs::HasStore());
    engine::Harness h;
    EXPECT_FALSE(Prefs::HasKey("numOfCoins"));
}
