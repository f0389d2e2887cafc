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

ClipSynth& ClipSynth::Add(const Tone& tone) {
    size_t first = IndexOf(tone.start), last = IndexOf(tone.start + tone.length);
    double phase = 0;
    float toHz = tone.toHz > 0 ? tone.toHz : tone.hz;
    for (size_t i = first; i < last; ++i) {
        float t = float(i - first) / kRate;
        float u = t / tone.length;
        // exponential glide: equal steps in pitch, as an engine or a slide sounds
        float hz = tone.hz * std::pow(toHz / tone.hz, u);
        if (tone.vibratoDepth > 0)
            hz *= 1.0f + tone.vibratoDepth * float(std::sin(kTwoPi * tone.vibratoHz * t));
        phase += double(hz) / kRate;
        samples[i] += tone.gain * Envelope(t, tone.length, tone.attack, tone.decay) *
                      Oscillator(tone.wave, phase);
    }
    return *this;
}

ClipSynth& ClipSynth::Add(const Noise& noise) {
    size_t first = IndexOf(noise.start), last = IndexOf(noise.start + noise.length);
    float toHz = noise.toCentreHz > 0 ? noise.toCentreHz : noise.centreHz;
    // state-variable filter: band-pass and low-pass outputs from the same two integrators
    float low = 0, band = 0;
    for (size_t i = first; i < last; ++i) {
        float t = float(i - first) / kRate;
        float hz = noise.centreHz * std::pow(toHz / noise.centreHz, t / noise.length);
        float f = 2.0f * std::sin(float(std::numbers::pi) * std::min(hz, kRate / 6.0f) / kRate);
        float damping = noise.q > 0 ? 1.0f / noise.q : 1.4f;
        float high = NextNoise() - low - damping * band;
        band += f * high;
        low += f * band;
        float out = noise.q > 0 ? band : low;
        samples[i] += noise.gain * Envelope(t, noise.length, noise.attack, noise.decay) * out;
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

ClipSynth& ClipSynth::Normalize(float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest > 0) Scale(peak / loudest);
    return *this;
}

engine::ClipPtr ClipSynth::ToClip(std::string name) && {
    return engine::AudioClip::FromFloat(std::move(name), std::move(samples), kRate);
}

}  // namespace content
