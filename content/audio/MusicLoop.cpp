#include "content/audio/MusicLoop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <span>
#include <variant>

// [SECTION] the score: chords of each bar
// [SECTION] voices: pad, bass, drums, arpeggio
// [SECTION] the arrangement: every note of a loop
// [SECTION] the stream
// [SECTION] the clip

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
    int breakdownBars;    // opening bars without the snare, so the loop has a shape
    bool fourOnTheFloor;  // a kick on every beat instead of every other one
    int arpeggioFrom;     // first bar of the arpeggio
    int sixteenthsFrom;   // first bar where it doubles its pace
    float padCorner;      // Hz, brightness of the chords
};

// Menu: two rounds of C G Am F, then a turn to the relative minor that ends on G, leading home.
constexpr Score kMenu{
    120, {kC, kG, kAm, kF, kC, kG, kAm, kF, kAm, kF, kC, kG, kAm, kF, kG, kG}, 2, false, 4, 12,
    1600};
// Ride A: a minor drive with a kick on every beat, climbing through D minor at the turn.
constexpr Score kRideA{
    128, {kAm, kF, kC, kG, kAm, kF, kC, kG, kDm, kAm, kF, kG, kDm, kAm, kF, kG}, 1, true, 2, 8,
    2200};
// Ride B: E minor and its major neighbours, brighter pads, the arpeggio from the start.
constexpr Score kRideB{
    126, {kEm, kC, kG, kD, kEm, kC, kG, kD, kC, kD, kEm, kEm, kC, kD, kG, kD}, 2, false, 0, 10,
    2000};

const Score& ScoreOf(MusicLoop::Theme theme) {
    switch (theme) {
        case MusicLoop::Theme::GameplayA:
            return kRideA;
        case MusicLoop::Theme::GameplayB:
            return kRideB;
        case MusicLoop::Theme::Menu:
            break;
    }
    return kMenu;
}

constexpr double kTwoPi = 2.0 * std::numbers::pi;

float Hz(int midi) {
    return 440.0f * std::exp2((float(midi) - 69.0f) / 12.0f);
}

size_t SampleAt(double seconds, int rate) {
    return size_t(seconds * rate);
}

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

// Each voice is one note that makes its samples one at a time, so that the stream can start it,
// hold it between blocks and pick it up anywhere. `i` counts its samples, `count` is its length.
struct Note {
    size_t i = 0, count = 0;
    bool Done() const { return i >= count; }
};

// Two slightly detuned saws per note, slow attack and release: a soft string-like bed. The saws'
// phases are worked out from the sample count rather than summed up, so that a stream starting
// in the middle of a pad (they ring for seconds) jumps there and sounds exactly as one that
// played it from its start.
struct Pad : Note {
    static constexpr float kAttack = 0.25f, kRelease = 0.4f;  // s
    double step1 = 0, step2 = 0;                              // cycles per sample
    float length = 0, gain = 0, rate = 1;
    Pad(double length, int midi, float gain, int sampleRate)
        : Note{0, SampleAt(length + kRelease, sampleRate)},
          step1(Hz(midi) * 1.004 / sampleRate),
          step2(Hz(midi) * 0.996 / sampleRate),
          length(float(length)),
          gain(gain),
          rate(float(sampleRate)) {}
    float Next() {
        float t = float(i) / rate;
        float env = std::min(t / kAttack, 1.0f);
        if (t > length) env *= 1.0f - (t - length) / kRelease;
        const double n = double(++i);
        const double p1 = step1 * n, p2 = 0.37 + step2 * n;
        return gain * env * float(p1 - std::floor(p1) + p2 - std::floor(p2) - 1.0);
    }
    void Skip(size_t n) { i += n; }
};

// A rounded pluck: triangle plus a sine an octave down, falling fast.
struct Bass : Note {
    float step = 0, q = 0, env = 1.0f, fall = 1, c = 1, s = 0, x = 1.0f, y = 0.0f, gain = 0;
    Bass(double length, int midi, float gain, int rate)
        : Note{0, SampleAt(length, rate)},
          step(Hz(midi) / float(rate)),
          fall(std::exp(-1.0f / (0.22f * float(rate)))),
          gain(gain) {
        // the sub-octave sine as a rotating phasor: exact, and no sine call per sample
        const float turn = float(kTwoPi) * step * 0.5f;
        c = std::cos(turn);
        s = std::sin(turn);
    }
    float Next() {
        q += step;
        if (q >= 1.0f) q -= 1.0f;
        float tri = q < 0.5f ? 4 * q - 1 : 3 - 4 * q;
        float nx = x * c - y * s;
        y = x * s + y * c;
        x = nx;
        float tail = i + 200 > count ? float(count - i) / 200.0f : 1.0f;
        float v = gain * env * tail * (0.7f * tri + 0.5f * y);
        env *= fall;
        ++i;
        return v;
    }
};

struct Kick : Note {
    double p = 0, sweep = 1.0, level = 1.0, sweepFall = 1, levelFall = 1, rate = 1;
    float gain = 0;
    Kick(float gain, int rate)
        : Note{0, SampleAt(0.3, rate)},
          sweepFall(std::exp(-1.0 / (0.03 * rate))),
          levelFall(std::exp(-1.0 / (0.09 * rate))),
          rate(rate),
          gain(gain) {}
    float Next() {
        p += (45.0 + 95.0 * sweep) / rate;
        float v = gain * float(level * std::sin(kTwoPi * p));
        sweep *= sweepFall;
        level *= levelFall;
        ++i;
        return v;
    }
};

struct Snare : Note {
    Noise noise;
    float band = 0, low = 0, f = 0, rattle = 1.0f, tone = 1.0f, rattleFall = 1, toneFall = 1;
    float gain = 0;
    double rate = 1;
    Snare(Noise noise, float gain, int rate)
        : Note{0, SampleAt(0.25, rate)},
          noise(noise),
          f(2.0f * std::sin(float(std::numbers::pi) * 1800.0f / float(rate))),
          rattleFall(std::exp(-1.0f / (0.07f * float(rate)))),
          toneFall(std::exp(-1.0f / (0.04f * float(rate)))),
          gain(gain),
          rate(rate) {}
    float Next() {
        double t = double(i++) / rate;
        float high = noise.Next() - low - 0.8f * band;
        band += f * high;
        low += f * band;
        float body = float(std::sin(kTwoPi * 185.0 * t)) * tone;
        float v = gain * (rattle * band + 0.5f * body);
        rattle *= rattleFall;
        tone *= toneFall;
        return v;
    }
};

struct Hat : Note {
    Noise noise;
    float previous = 0, level = 1.0f, fall = 1, gain = 0;
    Hat(Noise noise, float gain, int rate)
        : Note{0, SampleAt(0.06, rate)},
          noise(noise),
          fall(std::exp(-1.0f / (0.015f * float(rate)))),
          gain(gain) {}
    float Next() {
        float n = noise.Next();
        float high = n - previous;  // a first difference keeps only the hiss
        previous = n;
        float v = gain * level * high;
        level *= fall;
        ++i;
        return v;
    }
};

struct Pluck : Note {
    float step = 0, q = 0, env = 1.0f, fall = 1, gain = 0;
    Pluck(int midi, float gain, int rate)
        : Note{0, SampleAt(0.35, rate)},
          step(Hz(midi) / float(rate)),
          fall(std::exp(-1.0f / (0.09f * float(rate)))),
          gain(gain) {}
    float Next() {
        q += step;
        if (q >= 1.0f) q -= 1.0f;
        float tri = q < 0.5f ? 4 * q - 1 : 3 - 4 * q;
        float attack = i < 40 ? float(i) / 40.0f : 1.0f;
        float v = gain * env * attack * tri;
        env *= fall;
        ++i;
        return v;
    }
};

using Voice = std::variant<Pad, Bass, Kick, Snare, Hat, Pluck>;

// Adds the voice's next samples into `out`, until it ends.
void AddInto(Voice& voice, std::span<float> out) {
    std::visit(
        [out](auto& v) {
            for (size_t k = 0; k < out.size() && !v.Done(); ++k) out[k] += v.Next();
        },
        voice);
}

void SkipVoice(Voice& voice, size_t n) {
    std::visit(
        [n](auto& v) {
            if constexpr (requires { v.Skip(n); })
                v.Skip(n);
            else
                for (size_t k = 0; k < n && !v.Done(); ++k) v.Next();
        },
        voice);
}

size_t Length(const Voice& voice) {
    return std::visit([](const auto& v) { return v.count; }, voice);
}

// ---------------------------------------------------------------- [SECTION] the arrangement

// One note of the loop: the sample it starts on and the voice as it starts.
struct Entry {
    size_t start;
    Voice voice;
};

// Every note of one loop in order of their starts, and the level that brings its peak to 0.8.
struct Arrangement {
    size_t length = 0;  // samples of one loop
    int rate = 1;
    float padCorner = 0;
    std::vector<Entry> notes;
    float gain = 1;
};

void Write(Arrangement& a, double seconds, Voice voice) {
    a.notes.push_back({SampleAt(seconds, a.rate) % a.length, std::move(voice)});
}

// A noise voice takes the generator as it stands and moves it past what the note will draw,
// so that every drum sounds the same wherever the stream starts.
Noise Draws(Noise& noise, size_t count) {
    Noise at = noise;
    for (size_t k = 0; k < count; ++k) noise.Next();
    return at;
}

Arrangement Arrange(const Score& score, double beat, size_t length, int rate) {
    Arrangement a{.length = length, .rate = rate, .padCorner = score.padCorner, .notes = {}};
    const double bar = 4 * beat;
    Noise noise;
    for (int i = 0; i < MusicLoop::kBars; ++i) {
        const Chord& chord = score.bars[size_t(i)];
        double t0 = i * bar;
        for (int note : chord.notes) Write(a, t0, Pad(bar, note, 0.10f, rate));
        for (int e = 0; e < 8; ++e) {
            int midi = chord.bass + (e == 7 ? 12 : 0);  // an octave jump leads into the next bar
            Write(a, t0 + e * beat / 2, Bass(beat / 2, midi, 0.30f, rate));
        }
        bool breakdown = i < score.breakdownBars;
        for (int k = 0; k < 4; ++k) {
            double t = t0 + k * beat;
            if (k % 2 == 0 || score.fourOnTheFloor)
                Write(a, t, Kick(k % 2 == 0 ? 0.55f : 0.4f, rate));
            if (k % 2 == 1 && !breakdown) {
                Snare snare(Noise{}, 0.28f, rate);
                snare.noise = Draws(noise, snare.count);
                Write(a, t, snare);
            }
            for (auto [at, gain] : {std::pair{t, 0.05f}, std::pair{t + beat / 2, 0.09f}}) {
                Hat hat(Noise{}, gain, rate);
                hat.noise = Draws(noise, hat.count);
                Write(a, at, hat);
            }
        }
        if (i % 2 == 1 && !score.fourOnTheFloor) Write(a, t0 + 2.5 * beat, Kick(0.4f, rate));
        if (i >= score.arpeggioFrom) {
            static constexpr int kPattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
            bool fast = i >= score.sixteenthsFrom;
            int step = fast ? 4 : 2;
            for (int n = 0; n < 4 * step; ++n)
                Write(a, t0 + n * beat / step,
                      Pluck(chord.notes[size_t(kPattern[n % 8])] + 12, fast ? 0.09f : 0.12f, rate));
        }
    }
    std::stable_sort(a.notes.begin(), a.notes.end(),
                     [](const Entry& x, const Entry& y) { return x.start < y.start; });
    return a;
}

// ---------------------------------------------------------------- [SECTION] the stream

// Plays the arrangement round and round: notes start as the playhead reaches them and ring on
// across the loop's end into its start, so the seam is no different from any other moment.
class MusicStream : public engine::AudioClipStream {
  public:
    // the pads' filter forgets its past within this many samples, far below one sample's worth
    static constexpr size_t kSettle = 256;
    // more voices than ever sound at once, so that no start allocates
    static constexpr size_t kVoices = 64;

    MusicStream(std::shared_ptr<const Arrangement> arrangement, size_t firstSample)
        : a(std::move(arrangement)),
          corner(1.0f - std::exp(-float(kTwoPi) * a->padCorner / float(a->rate))) {
        pads.reserve(kVoices);
        others.reserve(kVoices);
        Seek((firstSample + a->length - kSettle % a->length) % a->length);
        std::array<float, kSettle> settle{};
        Read(settle);
    }

    void Read(std::span<float> out) override {
        while (!out.empty()) {
            if (at == a->length) {
                at = 0;
                next = 0;
            }
            for (; next < a->notes.size() && a->notes[next].start == at; ++next)
                Start(a->notes[next].voice);
            const size_t until = next < a->notes.size() ? a->notes[next].start : a->length;
            const size_t n = std::min(out.size(), until - at);
            Mix(out.first(n));
            at += n;
            out = out.subspan(n);
        }
    }

  private:
    void Start(const Voice& v) { (std::holds_alternative<Pad>(v) ? pads : others).push_back(v); }

    // The pads first, dulled on their own, then every other voice on top.
    void Mix(std::span<float> out) {
        std::fill(out.begin(), out.end(), 0.0f);
        for (Voice& v : pads) AddInto(v, out);
        for (float& s : out) s = padState += corner * (s - padState);
        for (Voice& v : others) AddInto(v, out);
        for (float& s : out) s *= a->gain;
        const auto done = [](const Voice& v) {
            return std::visit([](const auto& n) { return n.Done(); }, v);
        };
        std::erase_if(pads, done);
        std::erase_if(others, done);
    }

    // Places the playhead on `sample`, with every note that rings there as far into it as it is.
    void Seek(size_t sample) {
        pads.clear();
        others.clear();
        at = sample;
        next = a->notes.size();
        for (size_t k = 0; k < a->notes.size(); ++k) {
            const Entry& e = a->notes[k];
            if (e.start > sample && next == a->notes.size()) next = k;
            // samples since the note's latest start, this loop or the one before
            const size_t since = (sample + a->length - e.start) % a->length;
            if (since >= Length(e.voice) || (since == 0 && e.start > sample)) continue;
            Start(e.voice);
            SkipVoice((std::holds_alternative<Pad>(e.voice) ? pads : others).back(), since);
        }
    }

    std::shared_ptr<const Arrangement> a;
    float corner;  // the pads' one-pole low-pass coefficient
    float padState = 0;
    size_t at = 0;    // the playhead, samples into the loop
    size_t next = 0;  // the first note not yet started
    std::vector<Voice> pads, others;
};

}  // namespace

// ---------------------------------------------------------------- [SECTION] the clip

float MusicLoop::BeatsPerMinute(Theme theme) {
    return ScoreOf(theme).beatsPerMinute;
}

engine::ClipPtr MusicLoop::Clip(Theme theme, std::string name, int sampleRate) {
    const size_t length = SampleAt(Seconds(theme), sampleRate);
    auto arrangement = std::make_shared<Arrangement>(
        Arrange(ScoreOf(theme), BeatSeconds(theme), length, sampleRate));
    // The level is set by the loudest moment of the whole loop, so it is played through once
    // here, a block at a time, and nothing of it kept.
    MusicStream pass(arrangement, 0);
    std::vector<float> block(4096);
    float peak = 0;
    for (size_t done = 0; done < length; done += block.size()) {
        std::span<float> part(block.data(), std::min(block.size(), length - done));
        pass.Read(part);
        for (float s : part) peak = std::max(peak, std::abs(s));
    }
    if (peak > 0) arrangement->gain = 0.8f / peak;
    std::shared_ptr<const Arrangement> score = std::move(arrangement);
    return engine::AudioClip::Streamed(std::move(name), length, sampleRate, [score](size_t first) {
        return std::make_unique<MusicStream>(score, first);
    });
}

}  // namespace content
