#include "content/audio/MusicLoop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

// [SECTION] the score: chords of each bar
// [SECTION] voices: pad, bass, drums, arpeggio
// [SECTION] render

namespace content {

namespace {

// ---------------------------------------------------------------- [SECTION] the score

struct Chord {
    std::array<int, 3> notes;  // MIDI, the pad voicing
    int bass;                  // MIDI root
};
constexpr Chord kC{{60, 64, 67}, 36};
constexpr Chord kD{{62, 66, 69}, 38};
constexpr Chord kDm{{62, 65, 69}, 38};
constexpr Chord kEm{{59, 64, 67}, 40};
constexpr Chord kF{{60, 65, 69}, 41};
constexpr Chord kG{{59, 62, 67}, 43};
constexpr Chord kAm{{60, 64, 69}, 45};

struct Score {
    float beatsPerMinute;
    std::array<Chord, 16> bars;
    int breakdownBars;   // opening bars without the snare, so the loop has a shape
    bool fourOnTheFloor; // a kick on every beat instead of every other one
    int arpeggioFrom;    // first bar of the arpeggio
    int sixteenthsFrom;  // first bar where it doubles its pace
    float padCorner;     // Hz, brightness of the chords
};

// Menu: two rounds of C G Am F, then a turn to the relative minor that ends on G, leading home.
constexpr Score kMenu{120, {kC, kG, kAm, kF, kC, kG, kAm, kF, kAm, kF, kC, kG, kAm, kF, kG, kG},
                      2, false, 4, 12, 1600};
// Ride A: a minor drive with a kick on every beat, climbing through D minor at the turn.
constexpr Score kRideA{128, {kAm, kF, kC, kG, kAm, kF, kC, kG, kDm, kAm, kF, kG, kDm, kAm, kF, kG},
                       1, true, 2, 8, 2200};
// Ride B: E minor and its major neighbours, brighter pads, the arpeggio from the start.
constexpr Score kRideB{126, {kEm, kC, kG, kD, kEm, kC, kG, kD, kC, kD, kEm, kEm, kC, kD, kG, kD},
                       2, false, 0, 10, 2000};

const Score& ScoreOf(MusicLoop::Theme theme) {
    switch (theme) {
        case MusicLoop::Theme::GameplayA: return kRideA;
        case MusicLoop::Theme::GameplayB: return kRideB;
        case MusicLoop::Theme::Menu: break;
    }
    return kMenu;
}

constexpr double kTwoPi = 2.0 * std::numbers::pi;

float Hz(int midi) { return 440.0f * std::exp2((float(midi) - 69.0f) / 12.0f); }

// Writes through the loop's end back into its start, so tails ring across the seam.
struct LoopBuffer {
    std::vector<float>& out;
    int rate;
    // Tails are far shorter than the loop, so one wrap is enough (and cheaper than a modulo).
    void Add(size_t i, float v) { out[i < out.size() ? i : i - out.size()] += v; }
    size_t At(double seconds) const { return size_t(seconds * rate); }
};

struct Noise {
    uint32_t state = 0x9e3779b9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

// ---------------------------------------------------------------- [SECTION] voices

// Two slightly detuned saws per note, slow attack and release: a soft string-like bed.
void Pad(LoopBuffer& b, double start, double length, int midi, float gain) {
    const double attack = 0.25, release = 0.4;
    size_t first = b.At(start), count = b.At(length + release);
    float step1 = Hz(midi) * 1.004f / float(b.rate), step2 = Hz(midi) * 0.996f / float(b.rate);
    float p1 = 0.0f, p2 = 0.37f;
    for (size_t i = 0; i < count; ++i) {
        float t = float(i) / float(b.rate);
        float env = std::min(t / float(attack), 1.0f);
        if (t > length) env *= 1.0f - (t - float(length)) / float(release);
        p1 += step1;
        p2 += step2;
        if (p1 >= 1.0f) p1 -= 1.0f;
        if (p2 >= 1.0f) p2 -= 1.0f;
        b.Add(first + i, gain * env * (p1 + p2 - 1.0f));
    }
}

// A rounded pluck: triangle plus a sine an octave down, falling fast.
void Bass(LoopBuffer& b, double start, double length, int midi, float gain) {
    size_t first = b.At(start), count = b.At(length);
    float step = Hz(midi) / float(b.rate), q = 0;
    float env = 1.0f, fall = std::exp(-1.0f / (0.22f * float(b.rate)));
    // the sub-octave sine as a rotating phasor: exact, and no sine call per sample
    const float turn = float(kTwoPi) * step * 0.5f, c = std::cos(turn), s = std::sin(turn);
    float x = 1.0f, y = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        q += step;
        if (q >= 1.0f) q -= 1.0f;
        float tri = q < 0.5f ? 4 * q - 1 : 3 - 4 * q;
        float nx = x * c - y * s;
        y = x * s + y * c;
        x = nx;
        float tail = i + 200 > count ? float(count - i) / 200.0f : 1.0f;
        b.Add(first + i, gain * env * tail * (0.7f * tri + 0.5f * y));
        env *= fall;
    }
}

void Kick(LoopBuffer& b, double start, float gain) {
    size_t first = b.At(start), count = b.At(0.3);
    double p = 0, sweep = 1.0, level = 1.0;
    const double sweepFall = std::exp(-1.0 / (0.03 * b.rate)), levelFall = std::exp(-1.0 / (0.09 * b.rate));
    for (size_t i = 0; i < count; ++i) {
        p += (45.0 + 95.0 * sweep) / b.rate;
        b.Add(first + i, gain * float(level * std::sin(kTwoPi * p)));
        sweep *= sweepFall;
        level *= levelFall;
    }
}

void Snare(LoopBuffer& b, Noise& noise, double start, float gain) {
    size_t first = b.At(start), count = b.At(0.25);
    float band = 0, low = 0;
    const float f = 2.0f * std::sin(float(std::numbers::pi) * 1800.0f / b.rate);
    float rattle = 1.0f, tone = 1.0f;
    const float rattleFall = std::exp(-1.0f / (0.07f * b.rate)), toneFall = std::exp(-1.0f / (0.04f * b.rate));
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / b.rate;
        float high = noise.Next() - low - 0.8f * band;
        band += f * high;
        low += f * band;
        float body = float(std::sin(kTwoPi * 185.0 * t)) * tone;
        b.Add(first + i, gain * (rattle * band + 0.5f * body));
        rattle *= rattleFall;
        tone *= toneFall;
    }
}

void Hat(LoopBuffer& b, Noise& noise, double start, float gain) {
    size_t first = b.At(start), count = b.At(0.06);
    float previous = 0, level = 1.0f;
    const float fall = std::exp(-1.0f / (0.015f * b.rate));
    for (size_t i = 0; i < count; ++i) {
        float n = noise.Next();
        float high = n - previous;  // a first difference keeps only the hiss
        previous = n;
        b.Add(first + i, gain * level * high);
        level *= fall;
    }
}

void Pluck(LoopBuffer& b, double start, int midi, float gain) {
    size_t first = b.At(start), count = b.At(0.35);
    float step = Hz(midi) / float(b.rate), q = 0;
    float env = 1.0f, fall = std::exp(-1.0f / (0.09f * float(b.rate)));
    for (size_t i = 0; i < count; ++i) {
        q += step;
        if (q >= 1.0f) q -= 1.0f;
        float tri = q < 0.5f ? 4 * q - 1 : 3 - 4 * q;
        float attack = i < 40 ? float(i) / 40.0f : 1.0f;
        b.Add(first + i, gain * env * attack * tri);
        env *= fall;
    }
}

void LowPass(std::vector<float>& v, float cornerHz, int rate) {
    float a = 1.0f - std::exp(-float(kTwoPi) * cornerHz / float(rate));
    // two passes round the loop so the filter's state at the seam is the settled one
    float y = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (float& s : v) {
            y += a * (s - y);
            if (pass == 1) s = y;
        }
}

}  // namespace

// ---------------------------------------------------------------- [SECTION] render

float MusicLoop::BeatsPerMinute(Theme theme) { return ScoreOf(theme).beatsPerMinute; }

std::vector<float> MusicLoop::Render(Theme theme, int sampleRate) {
    const Score& score = ScoreOf(theme);
    const double beat = BeatSeconds(theme), bar = 4 * beat;
    // One buffer for the whole loop: the pads first, dulled on their own, then every other voice
    // on top. Half a minute of floats is near 3 MB, so a second buffer for the pads would double
    // what making the music takes at its peak.
    std::vector<float> mix(size_t(Seconds(theme) * sampleRate), 0.0f);
    LoopBuffer out{mix, sampleRate};
    for (int i = 0; i < kBars; ++i)
        for (int note : score.bars[size_t(i)].notes) Pad(out, i * bar, bar, note, 0.10f);
    LowPass(mix, score.padCorner, sampleRate);
    Noise noise;
    for (int i = 0; i < kBars; ++i) {
        const Chord& chord = score.bars[size_t(i)];
        double t0 = i * bar;
        for (int e = 0; e < 8; ++e) {
            int midi = chord.bass + (e == 7 ? 12 : 0);  // an octave jump leads into the next bar
            Bass(out, t0 + e * beat / 2, beat / 2, midi, 0.30f);
        }
        bool breakdown = i < score.breakdownBars;
        for (int k = 0; k < 4; ++k) {
            double t = t0 + k * beat;
            if (k % 2 == 0 || score.fourOnTheFloor) Kick(out, t, k % 2 == 0 ? 0.55f : 0.4f);
            if (k % 2 == 1 && !breakdown) Snare(out, noise, t, 0.28f);
            Hat(out, noise, t, 0.05f);
            Hat(out, noise, t + beat / 2, 0.09f);
        }
        if (i % 2 == 1 && !score.fourOnTheFloor) Kick(out, t0 + 2.5 * beat, 0.4f);
        if (i >= score.arpeggioFrom) {
            static constexpr int kPattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
            bool fast = i >= score.sixteenthsFrom;
            int step = fast ? 4 : 2;
            for (int n = 0; n < 4 * step; ++n)
                Pluck(out, t0 + n * beat / step, chord.notes[size_t(kPattern[n % 8])] + 12,
                      fast ? 0.09f : 0.12f);
        }
    }
    float peak = 0;
    for (float s : mix) peak = std::max(peak, std::abs(s));
    if (peak > 0)
        for (float& s : mix) s *= 0.8f / peak;
    return mix;
}

}  // namespace content
