#pragma once
// The bookkeeping of a voice that plays a streamed clip: a few small blocks queued ahead of the
// playhead, each one refilled as playback passes it, so that a long clip costs a fraction of a
// second of samples. Every output keeps one per streaming voice, so that the null output's queue
// is the one OpenAL would hold and headless tests can check it.
//
// Positions count samples from where playback began, without wrapping; a looping clip is queued
// on without end, one that does not loop up to its next end.

#include <array>
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

class StreamQueue {
  public:
    /// Samples in one block: about 0.19 s at the game's 22050 Hz.
    static constexpr size_t kBlockSamples = 4096;
    /// Blocks queued ahead at most: enough to ride out a long frame.
    static constexpr int kBlocks = 4;

    /// Starts at `offsetSeconds` into the clip (wrapped into its length).
    StreamQueue(ClipPtr clip, float offsetSeconds);

    const ClipPtr& Clip() const { return clip; }
    /// Samples of the next block to queue: 0 while the queue is full, or once a clip that does
    /// not loop has been queued to its end.
    size_t NextBlock(bool loop) const;
    /// Counts the next block, of `samples` (from NextBlock), as queued.
    void Queued(size_t samples);
    /// The oldest queued block has been played through.
    void Played();
    int QueuedBlocks() const { return count; }
    /// Samples of the oldest queued block; 0 when none is queued.
    size_t OldestBlock() const { return count ? lengths[size_t(head)] : 0; }
    /// Blocks queued since playback began, refills included.
    uint64_t BlocksQueued() const { return blocksQueued; }
    /// More of the clip is to be queued: a source that has played its queue dry goes on.
    bool MoreToQueue(bool loop) const { return Unqueued(loop) > 0; }
    /// The playhead, s into the clip, when it is `intoQueue` samples past the start of the oldest
    /// queued block (blocks played but not yet taken off count as still queued).
    float Time(size_t intoQueue) const;

  private:
    /// Samples left to queue before the clip's next end; UINT64_MAX while it loops.
    uint64_t Unqueued(bool loop) const;

    ClipPtr clip;
    uint64_t start;       // sample of the clip where playback began
    uint64_t played = 0;  // samples of the blocks played through
    uint64_t queued = 0;  // samples of every block queued
    uint64_t blocksQueued = 0;
    std::array<uint32_t, kBlocks> lengths{};  // ring of the queued blocks, oldest at `head`
    int head = 0;
    int count = 0;
};

}  // namespace engine
