#pragma once
// A sound the engine can play: mono samples at a sample rate. Clips are immutable once made and
// shared between sources (ClipPtr); a backend uploads each one once, on its first play. An
// output that keeps its own copy may then let the clip give its samples up (ReleaseSamples): the
// clip keeps its name, rate and length, and only its sample reads come back empty.
//
// A streamed clip holds no samples at all: an output opens a cursor on it (OpenStream) and reads
// block by block as it plays.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClipStream.h"

namespace engine {

class AudioClip;
using ClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
  public:
    enum class Format : uint8_t { Float32, Int16 };

    /// A clip of float samples in [-1, 1] (louder values are clipped at mixing).
    static ClipPtr FromFloat(std::string name, std::vector<float> samples, int sampleRate);
    /// A clip of 16-bit signed samples.
    static ClipPtr FromInt16(std::string name, std::vector<int16_t> samples, int sampleRate);
    /// Opens a cursor whose first read starts at the given sample (below the clip's count).
    using StreamOpener = std::function<std::unique_ptr<AudioClipStream>(size_t firstSample)>;
    /// A clip of `sampleCount` samples made as they play, by the streams `open` makes. `open`
    /// may be called from the thread that plays, and must be cheap enough for it.
    static ClipPtr Streamed(std::string name, size_t sampleCount, int sampleRate,
                            StreamOpener open);

    const std::string& Name() const { return name; }
    Format SampleFormat() const { return format; }
    /// Samples per second, at least 1.
    int SampleRate() const { return sampleRate; }
    size_t SampleCount() const { return count; }
    /// Length in seconds.
    float Length() const { return float(double(SampleCount()) / sampleRate); }
    /// Unique for the process; backends key their uploaded buffers by it.
    uint64_t Id() const { return id; }

    /// The samples in their own format; the other span is empty.
    std::span<const float> FloatSamples() const { return floats; }
    std::span<const int16_t> Int16Samples() const { return ints; }
    /// Sample `i` as a float in [-1, 1], whatever the format; 0 once the samples are released,
    /// and always 0 for a streamed clip.
    float SampleAt(size_t i) const;

    /// The clip's samples come from OpenStream, not from the sample reads.
    bool IsStreamed() const { return bool(opener); }
    /// A cursor starting at `seconds` into the clip (wrapped into its length); nullptr for a
    /// clip that holds its samples.
    std::unique_ptr<AudioClipStream> OpenStream(float seconds) const;
    /// The sample index of `seconds` into the clip, wrapped into its length.
    size_t SampleIndex(float seconds) const;

    /// False once ReleaseSamples ran: the clip can still be played by an output that took its
    /// copy before, but no other output can take one. True for a streamed clip, which any
    /// output can read.
    bool HasSamples() const {
        return count == 0 || IsStreamed() || !floats.empty() || !ints.empty();
    }
    /// Frees the samples. Only for the one output of a process, once it holds its own copy, and
    /// from the thread that plays: nothing may read the samples at the same time.
    void ReleaseSamples() const;

    struct Private {};
    AudioClip(Private, std::string name, Format format, int sampleRate);

  private:
    std::string name;
    Format format;
    int sampleRate;
    uint64_t id;
    size_t count = 0;
    // mutable for ReleaseSamples alone: giving the samples up changes nothing a listener hears
    mutable std::vector<float> floats;
    mutable std::vector<int16_t> ints;
    StreamOpener opener;
};

}  // namespace engine
