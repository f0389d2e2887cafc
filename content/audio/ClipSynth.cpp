#include "content/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr float kRelease = 0.01f;  // s, the end of a held tone or noise

// Attack, then a held or exponentially falling level, then a short release so nothing clicks.
float Envelope(float t, float length, float attack, float decay) {
    float level = attack > 0 && t < attack ? t / attack : 1.0f;
    if (decay > 0) level *= std::exp(-std::max(t - attack, 0.0f) / decay);
    float tail = length - t;
    if (tail < kRelease) level *= std::max(tail, 0.0f) / kRelease;
    return level;
}
}  // namespace

ClipSynth::ClipSynth(float seconds, uint32_t seed)
    : samples(size_t(std::max(seconds, 0.0f) * kRate), 0.0f), noiseState(seed ? seed : 1) {}

size_t ClipSynth::IndexOf(float seconds) const {
    return std::min(size_t(std::max(seconds, 0.0f) * kRate), samples.size());
}

float ClipSynth::NoteHz(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

float ClipSynth::Oscillator(Wave wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return float(std::sin(kTwoPi * p));
        case Wave::Triangle: return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Wave::Saw: return float(2 * p - 1);
        case Wave::Square: return p < 0.5 ? 1.0f : -1.0f;
    }
    return 0.0f;
}

float ClipSynth::NextNoise() {
    // xorshift32: fast, and ours, so clips never depend on the game's random draws
    noiseState ^= noiseState << 13;
    noiseState ^= noiseState >> 17;
    noiseState ^= noiseState << 5;
    return float(noiseState) / 2147483648.0f - 1.0f;
}

// Glides and decays advance by a constant factor per sample: the same curves as pow and exp of
// the time, at a fraction of the cost.
ClipSynth& ClipSynth::Add(const Tone& tone) {
    size_t first = IndexOf(tone.start), last = IndexOf(tone.start + tone.length);
    if (last <= first) return *this;
    float toHz = tone.toHz > 0 ? tone.toHz : tone.hz;
    double hz = tone.hz, glide = std::pow(double(toHz) / tone.hz, 1.0 / double(last - first));
    double fall = tone.decay > 0 ? std::exp(-1.0 / (double(tone.decay) * kRate)) : 1.0;
    double decayLevel = 1.0, phase = 0;
    for (size_t i = first; i < last; ++i) {
        float t = float(i - first) / kRate;
        double f = hz;
        if (tone.vibratoDepth > 0)
            f *= 1.0 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        phase += f / kRate;
        hz *= glide;
        if (t >= tone.attack) decayLevel *= fall;
        float level = Envelope(t, tone.length, tone.attack, 0) * float(decayLevel);
        samples[i] += tone.gain * level * Oscillator(tone.wave, phase);
    }
    return *this;
}

ClipSynth& ClipSynth::Add(const Noise& noise) {
    size_t first = IndexOf(noise.start), last = IndexOf(noise.start + noise.length);
    if (last <= first) return *this;
    float toHz = noise.toCentreHz > 0 ? noise.toCentreHz : noise.centreHz;
    double hz = noise.centreHz, glide = std::pow(double(toHz) / noise.centreHz, 1.0 / double(last - first));
    double fall = noise.decay > 0 ? std::exp(-1.0 / (double(noise.decay) * kRate)) : 1.0;
    double decayLevel = 1.0;
    const float damping = noise.q > 0 ? 1.0f / noise.q : 1.4f;
    // state-variable filter: band-pass and low-pass outputs from the same two integrators
    float low = 0, band = 0, f = 0;
    for (size_t i = first; i < last; ++i) {
        float t = float(i - first) / kRate;
        if ((i - first) % 32 == 0)  // the corner moves slowly; refresh it now and then
            f = 2.0f * std::sin(float(std::numbers::pi) * std::min(float(hz), kRate / 6.0f) / kRate);
        hz *= glide;
        float high = NextNoise() - low - damping * band;
        band += f * high;
        low += f * band;
        float out = noise.q > 0 ? band : low;
        if (t >= noise.attack) decayLevel *= fall;
        float level = Envelope(t, noise.length, noise.attack, 0) * float(decayLevel);
        samples[i] += noise.gain * level * out;
    }
    return *this;
}

ClipSynth& ClipSynth::Scale(float gain) {
    for (float& s : samples) s *= gain;
    return *this;
}

ClipSynth& ClipSynth::Saturate(float drive) {
    float norm = std::tanh(drive);
    for (float& s : samples) s = std::tanh(drive * s) / norm;
    return *this;
}

ClipSynth& ClipSynth::LowPass(float cornerHz) {
    float a = 1.0f - std::exp(-float(kTwoPi) * cornerHz / kRate);
    float y = 0;
    for (float& s : samples) s = y += a * (s - y);
    return *this;
}

ClipSynth& ClipSynth::MakeLoop(float seconds) {
    size_t fade = std::min(IndexOf(seconds), samples.size() / 2);
    size_t keep = samples.size() - fade;
    for (size_t i = 0; i < fade; ++i) {
        float w = float(i) / float(fade);
        samples[i] = samples[i] * w + samples[keep + i] * (1.0f - w);
    }
    samples.resize(keep);
    return *this;
}

ClipSynth& ClipSynth::RemoveDc() {
    if (samples.empty()) return *this;
    double sum = 0;
    for (float s : samples) sum += s;
    float mean = float(sum / double(samples.size()));
    for (float& s : samples) s -= mean;
    return *this;
}

ClipSynth& ClipSynth::Normalize(float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest > 0) Scale(peak / loudest);
    return *this;
}

// Kept as 16-bit samples, the output's own format: half the memory of floats for every clip
// the game holds, and nothing to convert when the output takes it.
engine::ClipPtr ClipSynth::ToClip(std::string name) && {
    std::vector<int16_t> ints(samples.size());
    for (size_t i = 0; i < ints.size(); ++i)
        ints[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    samples = {};
    return engine::AudioClip::FromInt16(std::move(name), std::move(ints), kRate);
}

}  // namespace content
