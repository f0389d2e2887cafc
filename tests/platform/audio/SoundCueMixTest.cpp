// A cue of the sound manager, mixed by OpenAL Soft into memory: heard with sound on, silent off.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/audio/GameClips.h"
#include "content/audio/SoundManagerSetup.h"
#include "engine/audio/AudioSource.h"
#include "engine/backends/openal/OpenAlBackend.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/audio/SoundManager.h"

namespace game {
namespace {

constexpr int kRate = 44100;

class SoundCueMixTest : public ::testing::Test {
  protected:
    engine::OpenAlBackend* output = nullptr;
    engine::Harness h{{.registerScenes =
                           [](engine::SceneManager& scenes) {
                               scenes.Register(1, "menu", [](engine::World& w) {
                                   content::SoundManagerSetup::Build(w);
                               });
                           },
                       .audioOutput =
                           [this] {
                               auto b = std::make_unique<engine::OpenAlBackend>(
                                   engine::OpenAlBackend::Output::Loopback, kRate);
                               output = b.get();
                               return b;
                           }}};

    void SetUp() override {
        ASSERT_TRUE(output && output->IsOpen());
        engine::Prefs::SetInt("music", 0);  // only the cue under test
        h.LoadScene(1);
        h.StepFrames(1);
    }
    // RMS of the next `seconds` of the stereo mix.
    float Mix(float seconds) {
        std::vector<float> buffer(2 * size_t(seconds * kRate));
        output->RenderLoopback(buffer.data(), int(buffer.size() / 2));
        double sum = 0;
        for (float v : buffer) sum += double(v) * v;
        return float(std::sqrt(sum / double(buffer.size())));
    }
    // RMS of the next `seconds` of the mix, a frame stepped every 50 ms as the game would: what
    // streams is refilled between frames.
    float MixWhileRunning(float seconds) {
        double sum = 0;
        int slices = int(seconds / 0.05f);
        for (int i = 0; i < slices; ++i) {
            h.StepFrames(1);
            float rms = Mix(0.05f);
            sum += double(rms) * rms;
        }
        return float(std::sqrt(sum / std::max(slices, 1)));
    }
    // The loudest sample of the next `seconds` of the stereo mix.
    float Peak(float seconds) {
        std::vector<float> buffer(2 * size_t(seconds * kRate));
        output->RenderLoopback(buffer.data(), int(buffer.size() / 2));
        float peak = 0;
        for (float v : buffer) peak = std::max(peak, std::fabs(v));
        return peak;
    }
    // Plays the clip on a flat source of its own, as the near-miss popup does.
    void PlayAlone(const engine::ClipPtr& clip, float volume) {
        engine::SceneObject& o = h.GetWorld().CreateObject("cue");
        auto& source = o.AddComponent<engine::AudioSource>();
        source.SetPlayOnEnable(false);
        source.SetSpatialBlend(0.0f);
        source.SetVolume(volume);
        source.PlayOneShot(clip);
    }
};

TEST_F(SoundCueMixTest, ACrashIsHeardWithSoundOnAndSilentWithSoundOff) {
    EXPECT_LT(Mix(0.1f), 1e-5f) << "nothing plays before the cue";
    SoundManager::Instance()->PlayCrash();
    h.StepFrames(1);
    EXPECT_GT(Mix(0.3f), 0.05f);
    Mix(2.0f);  // let the crash ring out
    EXPECT_LT(Mix(0.1f), 1e-5f);

    engine::Prefs::SetInt("sound", 0);
    SoundManager::Instance()->PlayCrash();
    h.StepFrames(1);
    EXPECT_LT(Mix(0.3f), 1e-5f);
    SoundManager::Instance()->PlayCoinsAttract();  // the one cue that ignores the setting
    h.StepFrames(1);
    EXPECT_GT(Mix(0.3f), 0.02f);
}

// A busy moment of a run: the engine at full revs under the music, near misses one after the
// other with every horn sounding at its loudest, then a crash on top. The mix leaves headroom
// for the usual overlaps and never goes past full scale, yet a cue stays loud.
TEST_F(SoundCueMixTest, OverlappingCuesNeverClipTheMix) {
    engine::Prefs::SetInt("music", 1);
    SoundManager& m = *SoundManager::Instance();
    m.PlayMusic();
    m.bikeSource->SetClip(m.bikeLoop);
    m.bikeSource->Play();
    m.SetBikeRpm(11800);
    h.StepFrames(1);
    const engine::ClipPtr nearMiss = content::GameClips::Get(content::GameClip::NearMiss);
    PlayAlone(nearMiss, 1.0f);
    for (const engine::ClipPtr& horn : m.hornClips) m.hornSource->PlayOneShot(horn, 0.5f);
    h.StepFrames(1);
    const float usual = Peak(0.5f);
    EXPECT_LT(usual, 0.9f) << "a near miss with its horns leaves headroom";
    EXPECT_GT(usual, 0.3f) << "and is still heard";

    PlayAlone(nearMiss, 1.0f);
    PlayAlone(nearMiss, 1.0f);
    for (const engine::ClipPtr& horn : m.hornClips) m.hornSource->PlayOneShot(horn, 0.5f);
    m.PlayCrash();
    m.PlaySlowHit();
    m.PlayCamFlash();
    h.StepFrames(1);
    EXPECT_LE(Peak(1.0f), 1.0f) << "everything at once stays within full scale";
}

TEST_F(SoundCueMixTest, TheMusicLoopsThroughTheMix) {
    engine::Prefs::SetInt("music", 1);
    SoundManager::Instance()->PlayMusic();
    h.StepFrames(1);
    EXPECT_GT(MixWhileRunning(1.0f), 0.02f);
    engine::AudioSource& music = *SoundManager::Instance()->musicSource;
    music.SetTime(music.Clip()->Length() - 0.2f);
    MixWhileRunning(0.5f);  // across the end of the clip
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_LT(music.Time(), 0.5f) << "it started over";
    EXPECT_GT(MixWhileRunning(2.0f), 0.02f);
}

}  // namespace
}  // namespace game
