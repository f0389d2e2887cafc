#pragma once
// The samples of a streamed clip, made as they are read instead of held (a long music loop is
// megabytes as a whole, and nobody hears more than the next moment of it). Each playing voice
// reads through a cursor of its own, opened with AudioClip::OpenStream.

#include <span>

namespace engine {

class AudioClipStream {
  public:
    virtual ~AudioClipStream() = default;
    /// Writes the next `out.size()` samples, floats in [-1, 1]. A stream repeats its clip without
    /// end: past the clip's last sample it goes on from its first, without a seam. Called from
    /// the thread that plays; must neither block nor allocate once the stream is open.
    virtual void Read(std::span<float> out) = 0;
};

}  // namespace engine
