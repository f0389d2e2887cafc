#pragma once
// The building blocks of the game's synthesized sounds: a float buffer at one sample rate, tones
// with pitch glides and envelopes, shaped noise, simple filters and loop seams. Everything is
// deterministic: the noise has its own seeded generator, so the game's random stream is untouched
// and a clip is the same on every run.

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content {

class ClipSynth {
public:
    static constexpr int kRate = 22050;  ///< Hz, every synthesized clip

    enum class Wave : uint8_t { Sine, Triangle, Saw, Square };

    /// One tone: a glide from `hz` to `toHz`, an attack and an exponential (or held) decay.
    struct Tone {
        float start = 0;       ///< s into the buffer
        float length = 0.1f;   ///< s
        float hz = 440;        ///< Hz at the start
        float toHz = 0;        ///< Hz at the end; 0 = no glide
        float gain = 0.5f;     ///< peak, linear
        Wave wave = Wave::Sine;
        float attack = 0.002f; ///< s
        float decay = 0;       ///< s time constant of the fall; 0 = hold, then a short release
        float vibratoHz = 0;   ///< Hz
        float vibratoDepth = 0;  ///< fraction of the pitch
    };

    /// Shaped noise: white noise through a band-pass (or low-pass when `bandHz` is 0).
    struct Noise {
        float start = 0;       ///< s
        float length = 0.1f;   ///< s
        float gain = 0.5f;     ///< peak, linear
        float centreHz = 1000; ///< band centre (or low-pass corner), Hz, at the start
        float toCentreHz = 0;  ///< at the end; 0 = fixed
        float q = 1.0f;        ///< band-pass quality; 0 = low-pass
        float attack = 0.002f; ///< s
        float decay = 0;       ///< s time constant; 0 = hold, then a short release
    };

    explicit ClipSynth(float seconds, uint32_t seed = 1);

    ClipSynth& Add(const Tone& tone);
    ClipSynth& Add(const Noise& noise);
    /// Scales every sample by `gain`.
    ClipSynth& Scale(float gain);
    /// Soft saturation, for engines and horns (drive 1 = gentle).
    ClipSynth& Saturate(float drive);
    /// One-pole low-pass over the whole buffer.
    ClipSynth& LowPass(float cornerHz);
    /// Folds the last `seconds` onto the start with a cross-fade and drops them, so the clip
    /// loops without a click.
    ClipSynth& MakeLoop(float seconds);
    /// Subtracts the mean, so a lopsided wave does not push the speaker off centre.
    ClipSynth& RemoveDc();
    /// Scales so the loudest sample reaches `peak`.
    ClipSynth& Normalize(float peak = 0.9f);

    std::vector<float>& Samples() { return samples; }
    size_t IndexOf(float seconds) const;
    engine::ClipPtr ToClip(std::string name) &&;

    /// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
    static float NoteHz(float midiNote);
    static float Oscillator(Wave wave, double phase);

private:
    float NextNoise();

    std::vector<float> samples;
    uint32_t noiseState;
};

}  // namespace content
