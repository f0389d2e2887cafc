// Cancellation tokens: plain numbers into one table of flags, so that a wait can never read a
// flag whose owner is gone.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Task.h"
#include "engine/core/World.h"

namespace engine {
namespace {

Task WaitLong(CancellationToken token, std::vector<bool>& out) {
    out.push_back(co_await Delay{60'000, token});
}

TEST(Cancellation, ATokenOfADestroyedSourceReadsCancelled) {
    CancellationToken token;
    {
        CancellationSource source;
        token = source.Token();
        EXPECT_FALSE(token.IsCancelled());
    }
    EXPECT_TRUE(token.IsCancelled());
    // the freed slot goes to the next source, whose tokens do not see the old generation
    CancellationSource next;
    EXPECT_FALSE(next.Token().IsCancelled());
    EXPECT_TRUE(token.IsCancelled());
    EXPECT_FALSE(CancellationToken().IsCancelled());
}

TEST(Cancellation, MovingASourceKeepsItsTokensAndAReplacedSourceCancelsThem) {
    CancellationSource first;
    const CancellationToken token = first.Token();
    CancellationSource moved = std::move(first);
    EXPECT_FALSE(token.IsCancelled());
    moved.Cancel();
    EXPECT_TRUE(token.IsCancelled());

    CancellationSource fresh;
    const CancellationToken old = fresh.Token();
    fresh = CancellationSource();  // a new wait takes a new source; the old waits end
    EXPECT_TRUE(old.IsCancelled());
    EXPECT_FALSE(fresh.Token().IsCancelled());
}

TEST(Cancellation, AWaitWhoseOwnerWentAwayResumesCancelled) {
    World world;
    std::vector<bool> out;
    {
        CancellationSource owner;
        WaitLong(owner.Token(), out);
    }
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    EXPECT_EQ(out, std::vector<bool>{false});
}

}  // namespace
}  // namespace engine
