/*
 * Works out how much of a clip to queue next and where its playhead is, without touching sample
 * data. The caller asks NextBlock for a size, reports the filled block through Queued, and calls
 * Played as blocks finish, oldest first.
 */
#include "engine/audio/StreamQueue.h"

#include <algorithm>
#include <cassert>

namespace engine {

StreamQueue::StreamQueue(ClipPtr clip, float offsetSeconds)
    : clip(std::move(clip)), start(this->clip ? this->clip->SampleIndex(offsetSeconds) : 0) {}

uint64_t StreamQueue::Unqueued(bool loop) const {
    const uint64_t length = clip ? clip->SampleCount() : 0;
    if (length == 0) return 0;
    if (loop) return UINT64_MAX;
    const uint64_t at = start + queued;
    // the end ahead of the last queued sample; a play that has not queued anything yet owes the
    // whole rest of the clip
    const uint64_t end = queued == 0 ? length : (at + length - 1) / length * length;
    // With 10000 samples started at 6000, 4000 queued leave 0. If looping is switched off after
    // 8192 queued, the position is 14192, the next end 20000, and 5808 remain.
    return end - at;
}

size_t StreamQueue::NextBlock(bool loop) const {
    if (count == kBlocks) return 0;
    return size_t(std::min<uint64_t>(kBlockSamples, Unqueued(loop)));
}

void StreamQueue::Queued(size_t samples) {
    assert(count < kBlocks && samples > 0 && samples <= kBlockSamples);
    lengths[size_t((head + count) % kBlocks)] = uint32_t(samples);
    ++count;
    queued += samples;
    ++blocksQueued;
}

void StreamQueue::Played() {
    assert(count > 0);
    played += lengths[size_t(head)];
    head = (head + 1) % kBlocks;
    --count;
}

float StreamQueue::Time(size_t intoQueue) const {
    const uint64_t length = clip ? clip->SampleCount() : 0;
    if (length == 0) return 0.0f;
    // Capped at what is queued, so the playhead cannot run past the last queued sample.
    const uint64_t at = start + played + std::min<uint64_t>(intoQueue, queued - played);
    return float(double(at % length) / clip->SampleRate());
}

}  // namespace engine
