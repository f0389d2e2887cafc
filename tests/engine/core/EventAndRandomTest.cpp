// Static multicast events, process-wide values the harness resets, and the seeded generator.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {

TEST(Event, RaisingWithNoListenerDoesNothing) {
    Event<int, const std::string&> event;
    EXPECT_FALSE(event.HasListeners());
    event.Raise(3, "nobody hears this");
    int a = 0;
    event.Add(&a, [&](int v, const std::string&) { a += v; });
    event.Remove(&a);
    event.Raise(3, "still nobody");
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(event.HasListeners());
}

TEST(Event, ListenersChangedWhileRaisingTakeEffectFromTheNextRaise) {
    Event<> event;
    std::vector<std::string> heard;
    int first = 0, second = 0, late = 0;
    event.Add(&first, [&] {
        heard.push_back("first");
        event.Remove(&second);  // skipped this time already
        event.Add(&late, [&] { heard.push_back("late"); });
    });
    event.Add(&second, [&] { heard.push_back("second"); });
    event.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    heard.clear();
    event.Remove(&first);
    event.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"late"}));
}

TEST(Event, AListenerMayRemoveItselfOrRaiseTheEventAgain) {
    Event<int> event;
    std::vector<int> heard;
    int once = 0, echo = 0;
    event.Add(&once, [&](int v) {
        event.Remove(&once);  // the running listener is kept alive until the raise ends
        heard.push_back(v);
        if (v < 3) event.Raise(v + 1);
    });
    event.Add(&echo, [&](int v) { heard.push_back(-v); });
    event.Raise(1);
    // the nested raise skips the removed `once` but reaches `echo` before the outer raise does
    EXPECT_EQ(heard, (std::vector<int>{1, -2, -1}));
    heard.clear();
    event.Raise(5);
    EXPECT_EQ(heard, (std::vector<int>{-5}));
}

TEST(Event, RemoveTakesEveryListenerAddedWithTheKey) {
    Event<> event;
    int calls = 0, key = 0, other = 0;
    event.Add(&key, [&] { ++calls; });
    event.Add(&key, [&] { ++calls; });
    event.Add(&other, [&] { calls += 10; });
    event.Remove(&key);
    event.Raise();
    EXPECT_EQ(calls, 10);
}

StaticValue<int> coins{25};
Event<> staticEvent;

TEST(Statics, ResetAllRestoresValuesAndForgetsListeners) {
    *coins = 900;
    int heard = 0;
    staticEvent.Add(&heard, [&] { ++heard; });
    {
        // an event that dies before the reset must take its reset with it
        Event<> shortLived;
        shortLived.Add(&heard, [&] { ++heard; });
    }
    Statics::ResetAll();
    EXPECT_EQ(*coins, 25);
    staticEvent.Raise();
    EXPECT_EQ(heard, 0);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    const auto draw = [](uint64_t seed) {
        Random::Seed(seed);
        std::vector<uint32_t> out;
        for (int i = 0; i < 16; ++i) out.push_back(Random::NextU32());
        return out;
    };
    EXPECT_EQ(draw(5), draw(5));
    EXPECT_NE(draw(5), draw(6));
}

TEST(Random, FloatDrawsReachBothEnds) {
    Random::Seed(621);  // a seed that meets both ends within 400k draws, to keep the test quick
    bool low = false, high = false;
    // each end has a chance of about 1 in 2^24 per draw: any seed gets there, this one early
    for (int64_t i = 0; i < (int64_t{1} << 28) && !(low && high); ++i) {
        const float v = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        low = low || v == -2.0f;
        high = high || v == 3.0f;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

struct IntCase {
    int a, b;
    std::set<int> expected;  // every value, each seen
};

TEST(Random, IntegerDrawsCoverTheRangeAndNeverTheUpperBound) {
    const IntCase cases[] = {
        {0, 3, {0, 1, 2}},
        {-5, -2, {-5, -4, -3}},
        {7, 8, {7}},
        {4, 4, {4}},  // empty range: a
        {9, 2, {9}},  // reversed range: a
        {INT_MAX - 2, INT_MAX, {INT_MAX - 2, INT_MAX - 1}},
    };
    Random::Seed(3);
    for (const IntCase& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(c.a, c.b));
        EXPECT_EQ(seen, c.expected) << "Range(" << c.a << ", " << c.b << ")";
    }
}

TEST(Random, IntegerDrawsAreEvenlySpread) {
    Random::Seed(8);
    int counts[6] = {};
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) ++counts[Random::Range(0, 6)];
    for (int c : counts) EXPECT_NEAR(c, kDraws / 6, 400);  // about 4 standard deviations
}

}  // namespace
}  // namespace engine
