// A cue of the sound manager, mixed by OpenAL Soft into memory: heard with sound on, silent off.

#include "content/audio/SoundManagerSetup.h"
#include "engine/audio/AudioSource.h"
#include "engine/backends/openal/OpenAlBackend.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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
                       .audioOutput = [this] {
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

TEST_F(SoundCueMixTest, TheMusicLoopsThroughTheMix) {
    engine::Prefs::SetInt("music", 1);
    SoundManager::Instance()->PlayMusic();
    h.StepFrames(1);
    EXPECT_GT(Mix(1.0f), 0.03f);
    engine::AudioSource& music = *SoundManager::Instance()->musicSource;
    music.SetTime(music.Clip()->Length() - 0.2f);
    Mix(0.5f);  // across the end of the clip
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_LT(music.Time(), 0.5f) << "it started over";
    EXPECT_GT(Mix(0.5f), 0.03f);
}

}  // namespace
}  // namespace game
