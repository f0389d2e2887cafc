// Routine and task frames come from a pool that keeps its blocks: a routine or task started
// again and again allocates nothing once the pool has seen it. The process-wide allocation
// counter tells; a sanitizer build has none and skips those.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/support/HeapCounter.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60;

TEST(BlockPool, AFreedBlockIsHandedOutAgainForTheSameSizeClass) {
    BlockPool pool;
    void* a = pool.Allocate(100);
    void* b = pool.Allocate(100);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.BlocksInUse(), 2u);
    pool.Free(a);
    EXPECT_EQ(pool.BlocksInUse(), 1u);
    EXPECT_EQ(pool.BlocksFree(), 1u);
    EXPECT_EQ(pool.Allocate(128), a) << "100 and 128 bytes share a class";
    void* larger = pool.Allocate(129);
    EXPECT_NE(larger, a);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(larger) % alignof(std::max_align_t), 0u);
    // past the largest class: straight to the system and back, never kept
    void* huge = pool.Allocate(1 << 20);
    ASSERT_NE(huge, nullptr);
    pool.Free(huge);
    pool.Free(nullptr);
    EXPECT_EQ(pool.BlocksFree(), 0u);
    for (void* p : {a, b, larger}) pool.Free(p);
    EXPECT_EQ(pool.BlocksInUse(), 0u);
    EXPECT_EQ(pool.BlocksFree(), 3u);
}

TEST(BlockPool, ASlowlyGrowingClassReachesTheSystemAFewTimesAndAFreedOneNever) {
    if (!bench::HeapCounter::Counting()) GTEST_SKIP() << "no allocation counter in this build";
    BlockPool pool;
    std::vector<void*> blocks;
    blocks.reserve(2000);
    const uint64_t before = bench::HeapCounter::Allocations();
    for (int i = 0; i < 2000; ++i) blocks.push_back(pool.Allocate(120));
    const uint64_t grown = bench::HeapCounter::Allocations() - before;
    EXPECT_LE(grown, 12u) << "each new slab holds as many blocks as the class has made";
    for (void* p : blocks) std::memset(p, 0xab, 120);  // every block is its own
    std::sort(blocks.begin(), blocks.end());
    EXPECT_EQ(std::adjacent_find(blocks.begin(), blocks.end()), blocks.end());
    for (void* p : blocks) pool.Free(p);
    EXPECT_EQ(pool.BlocksFree(), 2000u);
    const uint64_t again = bench::HeapCounter::Allocations();
    for (void*& p : blocks) p = pool.Allocate(128);
    EXPECT_EQ(bench::HeapCounter::Allocations() - again, 0u);
    for (void* p : blocks) pool.Free(p);
}

TEST(BlockPool, AStockedPoolHandsOutABlockOfEveryClassWithoutTheSystem) {
    if (!bench::HeapCounter::Counting()) GTEST_SKIP() << "no allocation counter in this build";
    BlockPool pool;
    pool.Stock(64 << 10);
    std::vector<void*> blocks;
    blocks.reserve(16);
    const uint64_t before = bench::HeapCounter::Allocations();
    for (size_t size = 32; size <= (64 << 10); size *= 2) blocks.push_back(pool.Allocate(size));
    EXPECT_EQ(bench::HeapCounter::Allocations() - before, 0u);
    for (void* p : blocks) {
        ASSERT_NE(p, nullptr);
        pool.Free(p);
    }
}

TEST(BlockPool, ReservedRoomOnTopOfTheStockIsHandedOutWithoutTheSystem) {
    BlockPool pool;
    pool.Stock(4 << 10);
    pool.Reserve(100, 10);
    pool.Reserve(120, 1000);  // same class: the larger count wins, it does not add up
    const size_t slabs = pool.Slabs();
    pool.Reserve(128, 1000);
    pool.Reserve(1 << 20, 5);  // past the largest class: nothing to keep
    EXPECT_EQ(pool.Slabs(), slabs) << "a count already covered makes nothing";

    // the stock's blocks are taken by someone else first, and still the reserved ones come
    const int stocked = (4 << 10) / (16 + 128);  // a block of the class carries a 16-byte header
    std::vector<void*> blocks;
    for (int i = 0; i < stocked + 1000; ++i) blocks.push_back(pool.Allocate(128));
    EXPECT_EQ(pool.Slabs(), slabs);
    blocks.push_back(pool.Allocate(128));
    EXPECT_EQ(pool.Slabs(), slabs + 1) << "past the room the class grows as before";
    for (void* p : blocks) pool.Free(p);
}

class Host : public Component {
  public:
    int finished = 0;
};

Routine Inner(Host& h) {
    co_await NextFrame{};
    ++h.finished;
}

// a short routine like a stunt's: waits a few frames, runs a nested one, ends
Routine Outer(Host& h) {
    co_await NextFrame{};
    co_await Inner(h);
}

Task Wait(int ms, int& done) {
    const bool waited = co_await Delay{ms};
    if (waited) ++done;
}

TEST(FramePool, RoutinesAndTasksStartedOverAndOverAllocateNothing) {
    if (!bench::HeapCounter::Counting()) GTEST_SKIP() << "no allocation counter in this build";
    World world;
    Host& host = world.CreateObject("host").AddComponent<Host>();
    int waits = 0;
    std::vector<RoutineHandle> handles;  // handles outliving their routines keep runners alive
    handles.reserve(64);
    auto round = [&] {
        handles.push_back(host.StartRoutine(Outer(host)));
        Wait(10, waits);
        for (int i = 0; i < 4; ++i) world.Step(kFrame);
    };
    for (int i = 0; i < 4; ++i) round();  // the pool fills and the lists reach their sizes
    handles.clear();
    const int finishedBefore = host.finished;
    const uint64_t before = bench::HeapCounter::Allocations();
    for (int i = 0; i < 40; ++i) {
        round();
        if (handles.size() > 2) handles.erase(handles.begin());
    }
    EXPECT_EQ(bench::HeapCounter::Allocations() - before, 0u);
    EXPECT_EQ(host.finished - finishedBefore, 40) << "every routine ran to its end";
    EXPECT_EQ(waits, 44);
    EXPECT_FALSE(handles.back().IsRunning());
}

}  // namespace
}  // namespace engine
