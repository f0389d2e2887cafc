/*
 * Drives the sound manager inside small scenes and reads the result from the null audio backend's
 * log and from the manager's own sources. Settings are written to the preferences first, then a
 * scene is loaded, which builds a manager and gives it one frame, and the log is cleared so that
 * it holds just what the test causes. From there a test calls cues, and steps the harness when an
 * outcome depends on time, as with the up-shift and the ticking delay. The manager is reached
 * through a static instance, so its lifetime is checked as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/audio/GameClips.h"
#include "content/audio/SoundManagerSetup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/null/NullAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/audio/SoundManager.h"
#include "tests/game/audio/HeardCues.h"

namespace game {
namespace {

using content::GameClip;
using content::GameClips;
using engine::AudioSource;
using engine::Prefs;

constexpr int kMenu = 1, kGameplay = 2;

class SoundManagerTest : public ::testing::Test {
  protected:
    engine::Harness h{{.frameStep = 0.005f, .registerScenes = [](engine::SceneManager& scenes) {
                           scenes.Register(kMenu, "scene", [](engine::World& w) {
                               content::SoundManagerSetup::Build(w);
                           });
                           scenes.Register(kGameplay, "scene", [](engine::World& w) {
                               content::SoundManagerSetup::AddGameplaySoundtracks(
                                   content::SoundManagerSetup::Build(w));
                           });
                       }}};
    engine::NullAudioBackend& output =
        static_cast<engine::NullAudioBackend&>(h.GetAudio().Backend());

    // Preferences have to be set before this call, because the manager's first frame, which may
    // start the music, runs here. The log is cleared after that frame, so a start of the menu
    // music is not taken for a cue.
    SoundManager& Load(int scene) {
        h.LoadScene(scene);
        h.StepFrames(1);  // the manager's first frame starts the music
        output.SetRecording(true);
        output.ClearLog();
        return *SoundManager::Instance();
    }
    /// Clip names started on the source since the log was cleared.
    std::vector<std::string> Started(const AudioSource& source) const {
        std::vector<std::string> names;
        // Voice 0 is treated as no voice, so a source that has not got one yet gives an empty
        // list.
        for (const auto& s : output.Log())
            if (source.Voice() != 0 && s.voice == source.Voice()) names.push_back(s.clip);
        return names;
    }
};

TEST_F(SoundManagerTest, EachCuePlaysItsClipOnItsSourceAndSoundOffSilencesAllButCoins) {
    using SourceField = engine::Ref<AudioSource> SoundManager::*;
    // The member pointers let one loop call each cue and look up the source it should use. Slow
    // hit and scrape share both clip and source, so their rows differ just in the method called.
    struct Cue {
        const char* name;
        void (SoundManager::*play)();
        SourceField source;
        GameClip clip;
        bool playsWithSoundOff;
    };
    const Cue cues[] = {
        {"button tap", &SoundManager::PlayButtonTapSound, &SoundManager::effectsSource,
         GameClip::ButtonTap, false},
        {"police failed", &SoundManager::PlayPolicePursuitFailed, &SoundManager::effectsSource,
         GameClip::PoliceFail, false},
        {"mission complete", &SoundManager::PlayMissionComplete, &SoundManager::effectsSource,
         GameClip::MissionComplete, false},
        {"camera flash", &SoundManager::PlayCamFlash, &SoundManager::camFlashSource,
         GameClip::CameraFlash, false},
        {"radio", &SoundManager::PlayRadio, &SoundManager::camFlashSource, GameClip::Radio, false},
        {"cash count", &SoundManager::PlayCashCount, &SoundManager::effectsSource,
         GameClip::CashCount, false},
        {"coins attract", &SoundManager::PlayCoinsAttract, &SoundManager::effectsSource,
         GameClip::CoinsAttract, true},
        {"countdown", &SoundManager::PlayCountDown, &SoundManager::effectsSource,
         GameClip::Countdown, false},
        {"crash", &SoundManager::PlayCrash, &SoundManager::effectsSource, GameClip::Crash, false},
        {"slow hit", &SoundManager::PlaySlowHit, &SoundManager::bikeScrapeSource, GameClip::SlowHit,
         false},
        {"scrape", &SoundManager::PlayScrape, &SoundManager::bikeScrapeSource, GameClip::SlowHit,
         false},
        {"bike idle", &SoundManager::PlayBikeIdle, &SoundManager::bikeSource, GameClip::EngineIdle,
         false},
        {"bike up-shift", &SoundManager::PlayBikeUpShifting, &SoundManager::bikeSource,
         GameClip::EngineUpShift, false},
    };
    for (int sound : {1, 0}) {
        Prefs::SetInt("sound", sound);
        SoundManager& m = Load(kMenu);
        EXPECT_TRUE(m.musicSource->IsPlaying()) << "the music does not follow the sound setting";
        for (const Cue& c : cues) {
            SCOPED_TRACE(std::string(c.name) + (sound ? ", sound on" : ", sound off"));
            output.ClearLog();
            (m.*c.play)();
            bool expected = sound == 1 || c.playsWithSoundOff;
            std::vector<std::string> want;
            if (expected) want.push_back(GameClips::Name(c.clip));
            EXPECT_EQ(Started(*(m.*c.source)), want);
            // The whole log must be as long as the expected list: with sound off that is empty for
            // twelve cues and one entry for the coins.
            EXPECT_EQ(output.Log().size(), want.size()) << "no other source sounds";
        }
        // A horn sounds for roughly three requests in ten, so a single request proves little; the
        // chance that 50 all stay silent is 0.7 to the 50th, about 2 in 100 million.
        for (int i = 0; i < 50; ++i) m.PlayHorn();
        m.StartTicking();
        EXPECT_EQ(Started(*m.hornSource).empty(), sound == 0);
        // The one StartTicking call counts as 1 with sound on and is not counted at all with sound
        // off.
        EXPECT_EQ(m.CarsTurning(), sound);
    }
}

TEST_F(SoundManagerTest, MenuMusicStaysOffInTheGameplaySceneButTheGameplayCallPlaysThere) {
    struct Case {
        const char* name;
        int scene;
        int music;
        void (*call)(SoundManager&);
        bool playing;
    };
    // Rows with `none` show what the manager does by itself in its first frame. PlayMusic is
    // refused in the gameplay scene even with music on; PlayMusicGameplay plays there, but still
    // obeys the preference.
    auto none = [](SoundManager&) {};
    auto menuCall = [](SoundManager& m) { m.PlayMusic(); };
    auto gameplayCall = [](SoundManager& m) { m.PlayMusicGameplay(); };
    const Case cases[] = {
        {"menu start", kMenu, 1, none, true},
        {"menu start, music off", kMenu, 0, none, false},
        {"gameplay start", kGameplay, 1, none, false},
        {"gameplay PlayMusic", kGameplay, 1, menuCall, false},
        {"gameplay PlayMusicGameplay", kGameplay, 1, gameplayCall, true},
        {"gameplay PlayMusicGameplay, music off", kGameplay, 0, gameplayCall, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::SetInt("music", c.music);
        SoundManager& m = Load(c.scene);
        c.call(m);
        EXPECT_EQ(m.musicSource->IsPlaying(), c.playing);
        if (c.playing) {
            EXPECT_EQ(m.musicSource->Clip(), GameClips::Get(GameClip::Music));
        }
    }
}

TEST_F(SoundManagerTest, ASecondUpShiftRestartsTheClipAndDelaysTheRunningLoop) {
    SoundManager& m = Load(kGameplay);
    AudioSource& bike = *m.bikeSource;
    m.PlayBikeUpShifting();
    h.StepFrames(2);  // 10 ms
    EXPECT_NEAR(bike.Time(), 0.01f, 1e-4f);
    m.PlayBikeUpShifting();
    EXPECT_EQ(bike.Time(), 0.0f);
    EXPECT_EQ(Started(bike), (std::vector<std::string>{"engine_upshift", "engine_upshift"}));
    const float length = m.bikeUpShifting->Length();
    // The wait is the clip's length in whole milliseconds: a clip of 0.8 s would give 800.
    EXPECT_EQ(m.DelayMs(), int(std::nearbyint(length * 1000)));

    // Measured from the second call: had the first wait still been running, the loop would have
    // come in 10 ms too early and failed the lower bound. The upper bound leaves two frames, 10
    // ms, for the step in which the swap shows.
    double second = engine::Time::RealTime();
    ASSERT_TRUE(h.StepUntil([&] { return bike.Clip() == m.bikeLoop; }));
    double waited = engine::Time::RealTime() - second;
    EXPECT_GE(waited, length - 1e-4);
    EXPECT_LE(waited, length + 2 * h.FrameStep());
    EXPECT_TRUE(bike.IsPlaying());
    EXPECT_TRUE(bike.Loop());
}

TEST_F(SoundManagerTest, OnlyTheRunningLoopFollowsTheRpmAndABadRpmPlaysItAsRecorded) {
    SoundManager& m = Load(kGameplay);
    m.engineLoopRpm = 9000;
    m.engineLoopRpmPerOctave = 4000;
    m.engineLoopMinPitch = 0.5f;
    m.engineLoopMaxPitch = 2.0f;
    // The expected pitches follow 2 to the power (rpm - 9000) / 4000, held between 0.5 and 2. So
    // 7000 gives 2^-0.5 = 0.70711, 20000 gives 6.73 and is held at 2, and 1000 gives 0.25 and is
    // raised to 0.5. An rpm that is zero, negative or not finite gives 1.
    const struct {
        const char* name;
        float rpm, pitch;
    } cases[] = {
        {"as recorded", 9000, 1.0f},
        {"an octave up", 13000, 2.0f},
        {"held at the ceiling", 20000, 2.0f},
        {"half an octave down", 7000, 0.70711f},
        {"held at the floor", 1000, 0.5f},
        {"no rpm yet", 0, 1.0f},
        {"negative", -500, 1.0f},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {"infinite", std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(m.EngineLoopPitch(c.rpm), c.pitch, 1e-4f);
    }

    AudioSource& bike = *m.bikeSource;
    // Set while the loop is not playing: the rpm must leave the up-shift clip alone and still be
    // remembered for the moment the loop starts, where 11000 gives 2^0.5, about 1.414.
    m.SetBikeRpm(11000);
    m.PlayBikeUpShifting();
    EXPECT_EQ(bike.Pitch(), 1.0f) << "the up-shift clip plays as recorded";
    ASSERT_TRUE(h.StepUntil([&] { return bike.Clip() == m.bikeLoop; }));
    EXPECT_NEAR(bike.Pitch(), m.EngineLoopPitch(11000), 1e-5f) << "the loop starts at the rpm";
    m.SetBikeRpm(10000);
    h.StepFrames(1);
    EXPECT_NEAR(output.Params(bike.Voice()).pitch, m.EngineLoopPitch(10000), 1e-5f)
        << "the output hears the new rate";
    m.PlayBikeIdle();
    EXPECT_EQ(bike.Pitch(), 1.0f);
}

TEST_F(SoundManagerTest, IdleOrDestructionCancelsTheUpShiftWait) {
    SoundManager& m = Load(kGameplay);
    AudioSource& bike = *m.bikeSource;
    m.PlayBikeUpShifting();
    h.StepFrames(10);
    m.PlayBikeIdle();
    EXPECT_FALSE(m.ShiftPending());
    // Time goes on so that a wait which survived the idle call could still swap in the loop;
    // finding the idle clip in place shows that none did.
    h.StepSeconds(1.5);
    EXPECT_EQ(bike.Clip(), m.bikeIdle);
    EXPECT_TRUE(bike.IsPlaying());
    output.ClearLog();
    m.PlayBikeIdle();
    EXPECT_TRUE(Started(bike).empty()) << "an idle already playing is left alone";

    m.PlayBikeUpShifting();
    // Destroyed in the middle of a wait: the delayed task must end with its manager, and none may
    // be left pending in the world.
    h.GetWorld().Destroy(m.GetObject());
    h.StepSeconds(1.5);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(h.GetWorld().Tasks().PendingCount(), 0u) << "the wait ended quietly";
}

TEST_F(SoundManagerTest, AHornSoundsAboutThreeTimesInTenBelowHalfVolume) {
    SoundManager& m = Load(kGameplay);
    // A random share needs a large sample. With 3000 requests at 0.3, 900 horns are expected with
    // a standard deviation of about 25, and the tolerance of 0.03 accepts 810 to 990.
    constexpr int kRequests = 3000;
    for (int i = 0; i < kRequests; ++i) m.PlayHorn();
    std::set<std::string> clips;
    int played = 0;
    for (const auto& s : output.Log()) {
        ASSERT_EQ(s.voice, m.hornSource->Voice());
        EXPECT_GE(s.gain, 0.0f);
        EXPECT_LE(s.gain, 0.5f);
        clips.insert(s.clip);
        ++played;
    }
    EXPECT_NEAR(double(played) / kRequests, 0.3, 0.03);
    EXPECT_EQ(clips, (std::set<std::string>{"horn_car", "horn_truck", "horn_double"}));
}

TEST_F(SoundManagerTest, TickingStartsFiveGameSecondsAfterTheFirstRequestAndStopsWhenCountIsLow) {
    SoundManager& m = Load(kGameplay);
    AudioSource& tick = *m.tickingSource;
    m.StopTicking();
    EXPECT_EQ(m.CarsTurning(), 0) << "StopTicking at 0 stays 0";

    m.StartTicking();
    EXPECT_TRUE(m.TickingPending());
    // With the time scale at 0, stepping 6 s advances no game time, so the 5 s delay has not moved
    // at all.
    engine::Time::SetTimeScale(0);
    h.StepSeconds(6);
    EXPECT_FALSE(tick.IsPlaying()) << "the delay is in game time";
    engine::Time::SetTimeScale(1);
    h.StepSeconds(4.9);
    // The count goes from 1 to 21, but the delay is not begun again: 4.9 s have passed, and 0.2 s
    // more takes it past 5 s.
    for (int i = 0; i < 20; ++i) m.StartTicking();  // every physics step of a lane change
    EXPECT_FALSE(tick.IsPlaying());
    h.StepSeconds(0.2);
    EXPECT_TRUE(tick.IsPlaying());
    EXPECT_EQ(tick.Clip(), m.ticking);
    EXPECT_EQ(Started(tick).size(), 1u);
    EXPECT_FALSE(m.TickingPending());

    m.StopTicking();  // 21 -> 20: still others turning
    EXPECT_TRUE(tick.IsPlaying());
    // From 20 down to 1. StopTicking goes by the count before the call, so 2 to 1 keeps the sound
    // and the next call, 1 to 0, ends it; a call at 0 leaves the count at 0.
    for (int i = 0; i < 19; ++i) m.StopTicking();
    EXPECT_TRUE(tick.IsPlaying()) << "the count was 2 before the last call";
    m.StopTicking();
    EXPECT_FALSE(tick.IsPlaying());
    m.StopTicking();
    EXPECT_EQ(m.CarsTurning(), 0);
}

TEST_F(SoundManagerTest, TheGameplaySoundtrackIsMadeByClipName) {
    SoundManager& m = Load(kGameplay);
    engine::SceneObject& handler = h.GetWorld().CreateObject("GamePlayHandler");
    // The clip is looked up by name among the gameplay themes, and the new source loops it flat.
    // Another name gives null, even "music", which is a real clip, so a caller has to check the
    // result.
    AudioSource* track = m.MakeSoundtrack(handler, "gameplay_theme_b");
    ASSERT_TRUE(track);
    EXPECT_EQ(track->GetObject().Name(), "GamePlay Soundtrack");
    EXPECT_TRUE(track->IsPlaying());
    EXPECT_TRUE(track->Loop());
    EXPECT_EQ(track->SpatialBlend(), 0.0f);
    EXPECT_EQ(track->Clip(), GameClips::Get(GameClip::GameplayThemeB));
    EXPECT_EQ(m.MakeSoundtrack(handler, "no such clip"), nullptr);
    EXPECT_EQ(m.MakeSoundtrack(handler, "music"), nullptr) << "only the tuning record's themes";
}

TEST_F(SoundManagerTest, TheFirstManagerAliveIsTheInstance) {
    SoundManager& first = Load(kMenu);
    // Built while the first is alive, so it does not take the static instance. When the first
    // goes, the instance becomes null instead of moving on to this one, and a third manager can
    // claim it on creation.
    SoundManager& second = content::SoundManagerSetup::Build(h.GetWorld());
    EXPECT_EQ(SoundManager::Instance(), &first);
    h.GetWorld().Destroy(first.GetObject());
    h.StepFrames(1);
    EXPECT_EQ(SoundManager::Instance(), nullptr) << "a later manager takes over only when created";
    SoundManager& third = Load(kGameplay);
    EXPECT_EQ(SoundManager::Instance(), &third);
    (void)second;
}

}  // namespace
}  // namespace game

namespace game {
namespace {

/// Records the operations SoundManager::OnCue reports, in order.
TEST_F(SoundManagerTest, EveryCueOperationIsHeardByNameWhetherOrNotItSounds) {
    struct Operation {
        const char* name;
        void (*call)(SoundManager&);
    };
    // The rows run in order on one manager, so each starts from the state the previous ones left.
    // The bike rows rely on it: with sound on, the second idle is called while an up-shift is
    // still waiting.
    const Operation operations[] = {
        {"PlayMusic", [](SoundManager& m) { m.PlayMusic(); }},
        {"PlayMusicGameplay", [](SoundManager& m) { m.PlayMusicGameplay(); }},
        {"StopMusic", [](SoundManager& m) { m.StopMusic(); }},
        {"MuteUnMuteMusic", [](SoundManager& m) { m.MuteUnMuteMusic(true); }},
        {"MuteUnMuteVolume", [](SoundManager& m) { m.MuteUnMuteVolume(false); }},
        {"PlayButtonTapSound", [](SoundManager& m) { m.PlayButtonTapSound(); }},
        {"PlayPolicePursuitFailed", [](SoundManager& m) { m.PlayPolicePursuitFailed(); }},
        {"PlayMissionComplete", [](SoundManager& m) { m.PlayMissionComplete(); }},
        {"PlayCamFlash", [](SoundManager& m) { m.PlayCamFlash(); }},
        {"PlayRadio", [](SoundManager& m) { m.PlayRadio(); }},
        {"PlayCashCount", [](SoundManager& m) { m.PlayCashCount(); }},
        {"PlayCoinsAttract", [](SoundManager& m) { m.PlayCoinsAttract(); }},
        {"PlayCountDown", [](SoundManager& m) { m.PlayCountDown(); }},
        {"PlayCrash", [](SoundManager& m) { m.PlayCrash(); }},
        {"PlaySlowHit", [](SoundManager& m) { m.PlaySlowHit(); }},
        {"PlayScrape", [](SoundManager& m) { m.PlayScrape(); }},
        {"StopMetalScrapeLoop", [](SoundManager& m) { m.StopMetalScrapeLoop(); }},
        {"PlayWheelieEnd", [](SoundManager& m) { m.PlayWheelieEnd(); }},
        {"PlayHorn", [](SoundManager& m) { m.PlayHorn(); }},
        {"StartTicking", [](SoundManager& m) { m.StartTicking(); }},
        {"StopTicking", [](SoundManager& m) { m.StopTicking(); }},
        // the idle and the up-shift cancel a running up-shift on their way: one cue each
        {"PlayBikeIdle", [](SoundManager& m) { m.PlayBikeIdle(); }},
        {"PlayBikeUpShifting", [](SoundManager& m) { m.PlayBikeUpShifting(); }},
        {"PlayBikeIdle", [](SoundManager& m) { m.PlayBikeIdle(); }},
        {"StopBikeSound", [](SoundManager& m) { m.StopBikeSound(); }},
    };
    for (int sound : {1, 0}) {
        // Both settings change together, so the second round shows that a cue which makes no sound
        // is still reported.
        Prefs::SetInt("sound", sound);
        Prefs::SetInt("music", sound);
        SoundManager& m = Load(kGameplay);
        HeardCues cues;
        for (const Operation& op : operations) {
            SCOPED_TRACE(std::string(op.name) + (sound ? ", sound on" : ", sound off"));
            op.call(m);
            // Comparing the whole list catches a missing report as well as a cue that reports a
            // second name on its way.
            EXPECT_EQ(cues.Take(), std::vector<std::string>{op.name});
        }
    }
}

}  // namespace
}  // namespace game
