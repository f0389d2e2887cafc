// Mixes through OpenAL Soft's loopback device and listens to the result.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/openal/OpenAlBackend.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

namespace engine {
namespace {

constexpr int kRate = 44100;

// Half-scale sine at 22050 Hz, half the output rate, so the mixer has to resample it. The sample
// count is cut to a whole number: 440 Hz for 1 s gives 22050 samples holding 440 full periods,
// which is why the clip can loop without a click.
ClipPtr Sine(float hz, float seconds) {
    std::vector<float> s(size_t(seconds * 22050));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * hz * float(i) / 22050);
    return AudioClip::FromFloat("sine", std::move(s), 22050);
}

// A sine made as it is read; its period divides the clip, so that it loops without a seam.
class SineStream : public AudioClipStream {
  public:
    // The starting sample is passed in so that a stream opened partway through the clip begins at
    // the right phase.
    SineStream(float cyclesPerSample, size_t first) : step(cyclesPerSample), at(first) {}
    void Read(std::span<float> out) override {
        // The phase comes from the running sample index and not from the position in the span, so
        // the wave stays continuous however the reads are sized.
        for (float& s : out)
            s = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * step * float(at++));
    }

  private:
    float step;
    size_t at;
};

ClipPtr StreamedSine(float hz, float seconds) {
    // The factory receives the sample to start from and captures hz by value, as it can be called
    // after this function has returned.
    return AudioClip::Streamed("streamed sine", size_t(seconds * 22050), 22050, [hz](size_t first) {
        return std::make_unique<SineStream>(hz / 22050, first);
    });
}

struct Levels {
    float left = 0, right = 0;
    // Averages the power of the two channels, not their amplitudes: 0.3 on both sides gives 0.3,
    // while 0.4 on one side and silence on the other gives about 0.28.
    float Both() const { return std::sqrt((left * left + right * right) / 2); }
};

class OpenAlBackendTest : public ::testing::Test {
  protected:
    // Must stay declared before the harness. Members are initialised in order, and the harness's
    // factory sets this pointer during construction; declared later, its nullptr initialiser would
    // wipe it.
    OpenAlBackend* output = nullptr;
    Harness h{{.frameStep = 0.01f, .audioOutput = [this] {
                   auto b = std::make_unique<OpenAlBackend>(OpenAlBackend::Output::Loopback, kRate);
                   // The backend is handed over to the harness, so this raw pointer is only good
                   // while the harness keeps it.
                   output = b.get();
                   return b;
               }}};

    void SetUp() override { ASSERT_TRUE(output && output->IsOpen()); }

    AudioSource& MakeSource(ClipPtr clip, glm::vec3 position, float blend) {
        SceneObject& o = h.GetWorld().CreateObject("speaker");
        o.GetTransform().SetPosition(position);
        auto& s = o.AddComponent<AudioSource>();
        s.SetPlayOnEnable(false);
        s.SetClip(std::move(clip));
        s.SetLoop(true);
        s.SetSpatialBlend(blend);
        s.SetMinDistance(1.0f);
        s.SetMaxDistance(100.0f);
        return s;
    }
    // Steps a frame (so changes are pushed) and mixes 0.1 s; RMS per channel. OpenAL Soft ramps
    // gain and position changes over one mix, so by default a first mix lets them settle.
    Levels Listen(bool settle = true) {
        h.StepFrames(1);
        // Interleaved stereo: 0.1 s is 4410 frames, or 8820 floats. The second mix overwrites the
        // first, so only the settled one is measured. Sound advances by what is mixed, 0.2 s for a
        // default call, while the world advances one 0.01 s step.
        std::vector<float> buffer(2 * kRate / 10);
        if (settle) output->RenderLoopback(buffer.data(), kRate / 10);
        output->RenderLoopback(buffer.data(), kRate / 10);
        Levels l;
        for (size_t i = 0; i < buffer.size(); i += 2) {
            l.left += buffer[i] * buffer[i];
            l.right += buffer[i + 1] * buffer[i + 1];
        }
        // Half the buffer's length is the number of samples in one channel.
        l.left = std::sqrt(l.left / (buffer.size() / 2));
        l.right = std::sqrt(l.right / (buffer.size() / 2));
        return l;
    }
};

TEST_F(OpenAlBackendTest, APlayingSourceIsHeardAndGlobalVolumeOrPauseSilencesIt) {
    EXPECT_LT(Listen().Both(), 1e-4f) << "nothing plays yet";
    AudioSource& s = MakeSource(Sine(440, 1.0f), {0, 0, 0}, 0.0f);
    s.Play();
    EXPECT_GT(Listen().Both(), 0.05f);
    AudioListener::SetVolume(0.0f);
    EXPECT_LT(Listen().Both(), 1e-4f);
    AudioListener::SetVolume(1.0f);
    AudioListener::SetPause(true);
    EXPECT_LT(Listen().Both(), 1e-4f);
    // Set while the pause is still on; the step at the start of the next Listen carries it to the
    // output.
    s.SetIgnoreListenerPause(true);
    EXPECT_GT(Listen().Both(), 0.05f) << "a source that ignores the pause keeps sounding";
}

TEST_F(OpenAlBackendTest, ASpatialSourceFallsOffWithDistanceAndPansToItsSide) {
    SceneObject& ears = h.GetWorld().CreateObject("camera");
    ears.AddComponent<AudioListener>();
    // One metre is the source's minimum distance, so this first level is the unattenuated one. At
    // 4 m the expected gain is 1/4, and the same level serves again below as the reference for the
    // flat source.
    AudioSource& s = MakeSource(Sine(440, 1.0f), {0, 0, 1}, 1.0f);
    s.Play();
    float near = Listen().Both();
    s.GetTransform().SetPosition({0, 0, 4});
    float far = Listen().Both();
    EXPECT_NEAR(far / near, 0.25f, 0.05f) << "inverse distance from the 1 m minimum";

    // Three metres off also lowers the level, so the two channels are compared with each other and
    // not with the earlier reading.
    s.GetTransform().SetPosition({3, 0, 0});
    Levels right = Listen();
    EXPECT_GT(right.right, 2 * right.left);

    s.SetSpatialBlend(0.0f);  // flat: centred and at full level wherever it is
    Levels flat = Listen();
    EXPECT_NEAR(flat.left, flat.right, 0.01f);
    EXPECT_NEAR(flat.Both(), near, 0.1f * near);
}

// Play is never called, so the looping 660 Hz clip stays silent and IsPlaying can only be
// answering for the one-shot.
TEST_F(OpenAlBackendTest, OneShotsEndAndTheClipReportsStopped) {
    AudioSource& s = MakeSource(Sine(660, 1.0f), {0, 0, 0}, 0.0f);
    s.PlayOneShot(Sine(880, 0.05f));
    EXPECT_TRUE(s.IsPlaying());
    // No settling mix here: it would swallow the whole 50 ms sound and leave silence to measure.
    EXPECT_GT(Listen(false).Both(), 0.01f);
    // Steps a frame after the one-shot has been mixed out, which gives the source a chance to
    // notice the end.
    Listen(false);
    EXPECT_FALSE(s.IsPlaying()) << "the 50 ms one-shot has been mixed to its end";
    EXPECT_LT(Listen(false).Both(), 1e-4f);
}

TEST_F(OpenAlBackendTest, ALowPassFilterDampsHighFrequencies) {
    if (!output->HasEfx()) GTEST_SKIP() << "this OpenAL device has no EFX";
    AudioSource& s = MakeSource(Sine(8000, 1.0f), {0, 0, 0}, 0.0f);
    s.Play();
    float open = Listen().Both();
    // The tone lies four octaves above the cutoff (500 times 16 is 8000), so even a gentle filter
    // slope should take off more than half the level.
    s.GetObject().AddComponent<AudioLowPassFilter>().SetCutoffFrequency(500.0f);
    EXPECT_LT(Listen().Both(), 0.5f * open);
}

TEST_F(OpenAlBackendTest, AReleasedClipStillPlaysWhereItWasUploadedAndNowhereElse) {
    // Switched on before the first Play, since the samples are let go when the clip is uploaded.
    output->SetReleaseUploadedClips(true);
    ClipPtr clip = Sine(440, 1.0f);
    AudioSource& s = MakeSource(clip, {0, 0, 0}, 0.0f);
    s.Play();
    float first = Listen().Both();
    EXPECT_GT(first, 0.05f);
    EXPECT_FALSE(clip->HasSamples()) << "OpenAL holds the only copy once it has one";
    EXPECT_TRUE(clip->Int16Samples().empty() && clip->FloatSamples().empty());
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f) << "the length outlives the samples";
    s.Stop();
    s.Play();
    EXPECT_NEAR(Listen().Both(), first, 0.1f * first) << "a second play uses the uploaded copy";

    // A second output that never received the clip while it still had samples, so it has nothing
    // to upload.
    OpenAlBackend other(OpenAlBackend::Output::Loopback, kRate);
    ASSERT_TRUE(other.IsOpen());
    LogCapture log;
    VoiceId voice = other.CreateVoice();
    other.Play(voice, clip, 0.0f);
    other.Play(voice, clip, 0.0f);
    // Filled with ones so that the zeros checked below must have been written by the mix.
    std::vector<float> buffer(2 * kRate / 10, 1.0f);
    other.RenderLoopback(buffer.data(), kRate / 10);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](float v) { return v == 0.0f; }))
        << "another output has nothing to play";
    std::vector<std::string> errors = log.Texts("audio", LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << "reported once, however often it is played";
    EXPECT_NE(errors[0].find("'sine'"), std::string::npos) << errors[0];
    other.DestroyVoice(voice);
}

// Each Listen mixes 0.2 s and steps one frame, which refills the queue: nine of them play the
// 0.5 s clip through and past its end three times.
TEST_F(OpenAlBackendTest, AStreamedClipSoundsAsTheClipHeldWholeLoopsOnAndEnds) {
    AudioSource& held = MakeSource(Sine(440, 0.5f), {0, 0, 0}, 0.0f);
    held.Play();
    // The reference level comes from the same tone held in memory; it is stopped before the stream
    // starts so that the two never add up.
    const float level = Listen().Both();
    held.Stop();

    AudioSource& looped = MakeSource(StreamedSine(440, 0.5f), {0, 0, 0}, 0.0f);
    looped.Play();
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(Listen().Both(), level, 0.02f * level) << i;
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_NEAR(looped.Time(), 0.3f, 0.05f) << "1.8 s into a clip of 0.5 s";
    AudioListener::SetPause(true);
    EXPECT_LT(Listen().Both(), 1e-4f);
    AudioListener::SetPause(false);
    EXPECT_NEAR(Listen().Both(), level, 0.02f * level) << "the pause holds the stream";
    looped.Stop();
    EXPECT_LT(Listen().Both(), 1e-4f);

    AudioSource& once = MakeSource(StreamedSine(440, 0.5f), {0, 0, 0}, 0.0f);
    // MakeSource turns looping on, so it is turned off before Play to let the stream run out.
    once.SetLoop(false);
    once.Play();
    EXPECT_NEAR(Listen().Both(), level, 0.02f * level);
    Listen();
    Listen();
    EXPECT_FALSE(once.IsPlaying()) << "0.6 s mixed of a 0.5 s clip";
    EXPECT_LT(Listen().Both(), 1e-4f);
}

}  // namespace
}  // namespace engine
