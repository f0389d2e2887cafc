/*
 * Makes clips through three factories, each of which checks the rate, constructs the clip and then
 * fills in its count and its source of samples. A clip that holds samples uses one of the two
 * vectors, while a streamed one leaves both empty and keeps an opener. Times in seconds become
 * sample positions through SampleIndex, which OpenStream relies on as well.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Atomic, so clips made on different threads still get different ids.
std::atomic<uint64_t> nextClipId{1};

int CheckedRate(const std::string& name, int sampleRate) {
    if (sampleRate > 0) return sampleRate;
    Log::Error("audio", "Clip '{}' was made with sample rate {}; using 44100 Hz instead.", name,
               sampleRate);
    return 44100;
}
}  // namespace

AudioClip::AudioClip(Private, std::string name, Format format, int sampleRate)
    : name(std::move(name)), format(format), sampleRate(sampleRate), id(nextClipId++) {}

ClipPtr AudioClip::FromFloat(std::string name, std::vector<float> samples, int sampleRate) {
    int rate = CheckedRate(name, sampleRate);
    auto clip = std::make_shared<AudioClip>(Private{}, std::move(name), Format::Float32, rate);
    clip->floats = std::move(samples);
    // Stored separately from the vector, so the length outlives ReleaseSamples.
    clip->count = clip->floats.size();
    return clip;
}

ClipPtr AudioClip::FromInt16(std::string name, std::vector<int16_t> samples, int sampleRate) {
    int rate = CheckedRate(name, sampleRate);
    auto clip = std::make_shared<AudioClip>(Private{}, std::move(name), Format::Int16, rate);
    clip->ints = std::move(samples);
    clip->count = clip->ints.size();
    return clip;
}

ClipPtr AudioClip::Streamed(std::string name, size_t sampleCount, int sampleRate,
                            StreamOpener open) {
    int rate = CheckedRate(name, sampleRate);
    auto clip = std::make_shared<AudioClip>(Private{}, std::move(name), Format::Float32, rate);
    clip->count = sampleCount;
    clip->opener = std::move(open);
    return clip;
}

std::unique_ptr<AudioClipStream> AudioClip::OpenStream(float seconds) const {
    return opener ? opener(SampleIndex(seconds)) : nullptr;
}

size_t AudioClip::SampleIndex(float seconds) const {
    // Guards the modulo against an empty clip; the negated test also sends NaN to 0.
    if (count == 0 || !(seconds > 0)) return 0;
    // At 44100 Hz, 2.5 s into a clip of 44100 samples is 110250 % 44100 = 22050, half a second in.
    return size_t(double(seconds) * sampleRate) % count;
}

float AudioClip::SampleAt(size_t i) const {
    // At most one vector is filled, so the sum is the number of samples held; it is 0 for released
    // and streamed clips.
    if (i >= floats.size() + ints.size()) return 0.0f;
    if (format == Format::Float32) return std::clamp(floats[i], -1.0f, 1.0f);
    return float(ints[i]) / 32768.0f;
}

void AudioClip::ReleaseSamples() const {
    // swapped with empty vectors: clear() would keep the capacity, which is the memory itself
    std::vector<float>().swap(floats);
    std::vector<int16_t>().swap(ints);
}

}  // namespace engine
