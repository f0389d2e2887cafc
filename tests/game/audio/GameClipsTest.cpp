#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "content/audio/GameClips.h"
#include "content/audio/MusicLoop.h"

namespace content {
namespace {

struct Shape {
    float peak = 0, rms = 0, mean = 0, crossingsPerSecond = 0;
};

Shape Measure(const engine::AudioClip& clip) {
    Shape s;
    double sum = 0, total = 0;
    int crossings = 0;
    for (size_t i = 0; i < clip.SampleCount(); ++i) {
        float v = clip.SampleAt(i);
        s.peak = std::max(s.peak, std::abs(v));
        sum += double(v) * v;
        total += v;
        if (i > 0 && (v >= 0) != (clip.SampleAt(i - 1) >= 0)) ++crossings;
    }
    s.rms = float(std::sqrt(sum / double(std::max<size_t>(clip.SampleCount(), 1))));
    s.mean = float(total / double(std::max<size_t>(clip.SampleCount(), 1)));
    s.crossingsPerSecond = float(crossings) / clip.Length();
    return s;
}

GameClip At(int i) {
    return GameClip(i);
}
constexpr int kClips = int(GameClip::Count);

// The clip with its samples in hand: a streamed one read through once, in blocks of an odd size
// so that no block edge lines up with a note.
engine::ClipPtr Held(const engine::ClipPtr& clip) {
    if (!clip->IsStreamed()) return clip;
    std::vector<float> samples(clip->SampleCount());
    std::unique_ptr<engine::AudioClipStream> stream = clip->OpenStream(0.0f);
    for (size_t at = 0; at < samples.size(); at += 1000)
        stream->Read(std::span(samples).subspan(at, std::min<size_t>(1000, samples.size() - at)));
    return engine::AudioClip::FromFloat(clip->Name(), std::move(samples), clip->SampleRate());
}

engine::ClipPtr HeldClip(GameClip clip) {
    return Held(GameClips::Get(clip));
}

TEST(GameClips, EveryClipIsAudibleCentredUnclippedAndTheSameOnEveryBuild) {
    for (int i = 0; i < kClips; ++i) {
        SCOPED_TRACE(GameClips::Name(At(i)));
        engine::ClipPtr clip = GameClips::Get(At(i));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip, GameClips::Get(At(i))) << "cached";
        EXPECT_EQ(clip->Name(), GameClips::Name(At(i)));
        EXPECT_GT(clip->Length(), 0.05f);
        clip = Held(clip);
        Shape s = Measure(*clip);
        EXPECT_GT(s.peak, 0.25f);
        EXPECT_LE(s.peak, 1.0f);
        EXPECT_GT(s.rms, 0.02f);
        EXPECT_LT(std::abs(s.mean), 0.01f) << "no offset from the centre line";
        engine::ClipPtr again = Held(GameClips::Synthesize(At(i)));
        ASSERT_EQ(again->SampleCount(), clip->SampleCount());
        EXPECT_TRUE(std::equal(clip->Int16Samples().begin(), clip->Int16Samples().end(),
                               again->Int16Samples().begin()));
        EXPECT_TRUE(std::equal(clip->FloatSamples().begin(), clip->FloatSamples().end(),
                               again->FloatSamples().begin()));
    }
}

// Normalized correlation of two clips over their common start: near 1 for the same waveform.
double Correlation(const engine::AudioClip& x, const engine::AudioClip& y) {
    size_t n = std::min(x.SampleCount(), y.SampleCount());
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < n; ++i) {
        double a = x.SampleAt(i), b = y.SampleAt(i);
        xy += a * b;
        xx += a * a;
        yy += b * b;
    }
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
}

// Two clips count as the same sound when length, loudness and brightness all nearly agree; the
// music loops, which share their instruments, when their waveforms match.
TEST(GameClips, NoTwoClipsSoundAlike) {
    Shape shapes[kClips];
    engine::ClipPtr clips[kClips];
    for (int i = 0; i < kClips; ++i) {
        clips[i] = HeldClip(At(i));
        shapes[i] = Measure(*clips[i]);
    }
    for (int a = 0; a < kClips; ++a)
        for (int b = a + 1; b < kClips; ++b) {
            const engine::ClipPtr &x = clips[a], &y = clips[b];
            const Shape &sx = shapes[a], &sy = shapes[b];
            auto near = [](float p, float q) { return std::abs(p - q) <= 0.1f * std::max(p, q); };
            bool sameShape = near(x->Length(), y->Length()) && near(sx.rms, sy.rms) &&
                             near(sx.crossingsPerSecond, sy.crossingsPerSecond);
            bool bothMusic = a >= int(GameClip::Music) && b >= int(GameClip::Music);
            bool alike = bothMusic ? Correlation(*x, *y) > 0.3 : sameShape;
            EXPECT_FALSE(alike) << GameClips::Name(At(a)) << " and " << GameClips::Name(At(b));
        }
}

TEST(GameClips, LoopsJoinWithoutAClick) {
    for (GameClip c :
         {GameClip::EngineIdle, GameClip::EngineRunning, GameClip::TrafficEngine, GameClip::Ticking,
          GameClip::Music, GameClip::GameplayThemeA, GameClip::GameplayThemeB}) {
        SCOPED_TRACE(GameClips::Name(c));
        engine::ClipPtr clip = HeldClip(c);
        float largestStep = 0;
        for (size_t i = 1; i < clip->SampleCount(); ++i)
            largestStep =
                std::max(largestStep, std::abs(clip->SampleAt(i) - clip->SampleAt(i - 1)));
        float seam = std::abs(clip->SampleAt(0) - clip->SampleAt(clip->SampleCount() - 1));
        EXPECT_LE(seam, largestStep);
    }
}

TEST(GameClips, EachMusicIsALongLoopWithABeat) {
    const std::pair<GameClip, MusicLoop::Theme> themes[] = {
        {GameClip::Music, MusicLoop::Theme::Menu},
        {GameClip::GameplayThemeA, MusicLoop::Theme::GameplayA},
        {GameClip::GameplayThemeB, MusicLoop::Theme::GameplayB},
    };
    for (auto [clip, theme] : themes) {
        SCOPED_TRACE(GameClips::Name(clip));
        engine::ClipPtr music = HeldClip(clip);
        EXPECT_GE(music->Length(), 30.0f);
        EXPECT_NEAR(music->Length(), MusicLoop::Seconds(theme), 1e-3f);
        // Energy in each eighth of a beat: the kick on every other beat makes the first eighth
        // of those beats clearly louder than the eighths between them.
        const size_t beat = size_t(music->SampleRate() * MusicLoop::BeatSeconds(theme));
        const size_t slice = beat / 8;
        double onBeat = 0, between = 0;
        for (size_t b = 0; b + beat <= music->SampleCount(); b += 2 * beat)
            for (size_t k = 0; k < 8; ++k) {
                double e = 0;
                for (size_t i = b + k * slice; i < b + (k + 1) * slice; ++i)
                    e += double(music->SampleAt(i)) * music->SampleAt(i);
                (k == 0 ? onBeat : between) += k == 0 ? e : e / 7;
            }
        EXPECT_GT(onBeat, 1.5 * between);
    }
}

// The window's worker: it makes what it is given in order, keeps the furthest end it was given,
// and goes on when a later end comes; the clips it made are the ones Get hands out.
TEST(GameClips, TheWorkerMakesTheClipsBeforeItsEndAndGoesOnWhenGivenMore) {
    const GameClip firstSoundtrack = GameClip::GameplayThemeA;
    GameClips::MakeInBackground(firstSoundtrack);
    GameClips::MakeInBackground(GameClip::ButtonTap);  // an earlier end takes nothing back
    EXPECT_EQ(GameClips::BackgroundEnd(), firstSoundtrack);
    GameClips::WaitForBackground();
    for (int i = 0; i < int(firstSoundtrack); ++i)
        EXPECT_TRUE(GameClips::IsMade(At(i))) << GameClips::Name(At(i));

    GameClips::MakeInBackground();
    EXPECT_EQ(GameClips::BackgroundEnd(), GameClip::Count);
    GameClips::WaitForBackground();
    for (int i = 0; i < kClips; ++i) {
        SCOPED_TRACE(GameClips::Name(At(i)));
        ASSERT_TRUE(GameClips::IsMade(At(i)));
        EXPECT_EQ(GameClips::Get(At(i))->Name(), GameClips::Name(At(i)));
    }
    EXPECT_FALSE(GameClips::IsMade(GameClip::Count));
}

}  // namespace
}  // namespace content
