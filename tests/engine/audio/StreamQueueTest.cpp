// Which part of a streamed clip each queued block holds, and where the playhead is.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/StreamQueue.h"

namespace engine {
namespace {

constexpr size_t kBlock = StreamQueue::kBlockSamples;

constexpr int kRate = 1024;  // Hz: a block lasts 4 s exactly

// A streamed clip of `blocks` blocks (a half block at its end is a short one).
ClipPtr StreamedClip(float blocks) {
    return AudioClip::Streamed("stream", size_t(blocks * float(kBlock)), kRate,
                               [](size_t) { return std::unique_ptr<AudioClipStream>(); });
}

// Queues what the queue takes, as an output's refill does; the lengths queued.
std::vector<size_t> Fill(StreamQueue& q, bool loop) {
    std::vector<size_t> lengths;
    while (size_t n = q.NextBlock(loop)) {
        q.Queued(n);
        lengths.push_back(n);
    }
    return lengths;
}

TEST(StreamQueueTest, AClipThatDoesNotLoopIsQueuedToItsEndAndNoFurther) {
    struct Case {
        const char* name;
        float offsetSeconds;
        std::vector<size_t> firstFill, refill;  // blocks queued at the start, after one played
    };
    const size_t half = kBlock / 2;
    const Case cases[] = {
        {"from the start", 0.0f, {kBlock, kBlock, kBlock, kBlock}, {kBlock}},
        {"half a block before the end", 20.0f, {half}, {}},
        {"a block and a half before the end", 16.0f, {kBlock, half}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamQueue q(StreamedClip(5.5f), c.offsetSeconds);
        EXPECT_EQ(Fill(q, false), c.firstFill);
        q.Played();
        EXPECT_EQ(Fill(q, false), c.refill);
    }

    StreamQueue q(StreamedClip(5.5f), 0.0f);
    std::vector<size_t> all;
    for (int round = 0; round < 8; ++round) {
        for (size_t n : Fill(q, false)) all.push_back(n);
        if (q.QueuedBlocks() > 0) q.Played();
    }
    EXPECT_EQ(all, (std::vector<size_t>{kBlock, kBlock, kBlock, kBlock, kBlock, half}));
    EXPECT_FALSE(q.MoreToQueue(false)) << "queued to its end";
    EXPECT_TRUE(q.MoreToQueue(true)) << "switched to looping, it goes on";
}

TEST(StreamQueueTest, ALoopingClipIsQueuedOnPastItsEndAndThePlayheadWrapsRound) {
    StreamQueue q(StreamedClip(1.5f), 1.0f);  // 1024 samples in
    EXPECT_EQ(Fill(q, true).size(), size_t(StreamQueue::kBlocks)) << "never more than the queue";
    EXPECT_EQ(Fill(q, true).size(), 0u);
    EXPECT_FLOAT_EQ(q.Time(512), 1.5f);
    for (int i = 0; i < 3; ++i) q.Played();
    EXPECT_EQ(Fill(q, true).size(), 3u) << "each played block is queued afresh";
    EXPECT_EQ(q.BlocksQueued(), uint64_t(StreamQueue::kBlocks + 3));
    // 1024 + 3 blocks of 4096 into a clip of 6144 samples: two rounds on, at 1024 again
    EXPECT_FLOAT_EQ(q.Time(0), 1.0f);
    EXPECT_FLOAT_EQ(q.Time(10 * kBlock), q.Time(StreamQueue::kBlocks * kBlock))
        << "the playhead never runs past what is queued";
}

}  // namespace
}  // namespace engine
