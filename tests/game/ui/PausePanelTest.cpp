/*
 * Rides real runs in scene 2 and checks that pausing, resuming, leaving and the sound settings
 * keep time scale, audio, bike and stored values in step. The constructor selects mode 2 and
 * subscribes to the events; Ride then loads the run and fills bike and settings, which are null
 * before it. Tests act through clicks, keys or the controller and step the harness, which goes on
 * stepping while the time scale is 0, so the panel's clips can finish in a frozen run. Pause state
 * is static and outlives a scene, so cases in a loop pass through scene 0 first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ApplicationFocus.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/Harness.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefsManager.h"
#include "game/core/StartingCountdownManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/traffic/Krel_TrafficCar.h"
#include "game/ui/SettingsManager.h"

namespace game {
namespace {

// An endless run with traffic, past its start countdown, riding with the gas held; the events
// the pause panel raises are kept as "name field=value ...".
class PausePanel : public ::testing::Test {
  protected:
    // The handlers are added once here and not in Ride, which some tests call once per case; they
    // stay in place across scene loads.
    PausePanel() {
        PrefsManager::currentMode(2);
        GameEvents::Raised().Add(this, [this](std::string_view name, GameEvents::Fields fields) {
            // Other events are dropped, so that tests can compare the whole list.
            if (name != "paused" && name != "resumed" && name != "setting_changed") return;
            std::string line(name);
            for (const EventField& f : fields) {
                line.append(" ").append(f.key).append("=");
                if (const auto* d = std::get_if<double>(&f.value))
                    line.append(std::to_string(static_cast<int>(*d)));
                else
                    line.append(std::get<std::string_view>(f.value));
            }
            events.push_back(line);
        });
        Krel_GamePlayHandler::OnPaused.Add(this, [this] { ++onPaused; });
        Krel_GamePlayHandler::OnResumed.Add(this, [this] { ++onResumed; });
    }
    // All three handlers capture this and sit in static events, so they must be removed before the
    // counters and the list are destroyed.
    ~PausePanel() override {
        GameEvents::Raised().Remove(this);
        Krel_GamePlayHandler::OnPaused.Remove(this);
        Krel_GamePlayHandler::OnResumed.Remove(this);
    }
    // Call it again after each scene load: bike and settings point into the loaded scene, so the
    // old pointers must not be used.
    void Ride() {
        ASSERT_TRUE(h.LoadScene(2));
        h.PressKey(engine::Key::Up);
        // The race starts 4 s of game time after the scene does, so 5 s leave about one second of
        // gas, enough to be above base speed as checked below.
        h.StepSeconds(5);
        bike = Krel_GamePlayHandler::Instance()->bikeController.Get();
        ASSERT_NE(bike, nullptr);
        ASSERT_TRUE(Krel_GamePlayHandler::Instance()->gameStarted);
        ASSERT_GT(bike->GetSpeedMs(), bike->GetBaseSpeed());
        settings = SettingsManager::Instance();
        ASSERT_NE(settings, nullptr);
    }
    bool Shown(std::string_view name) const {
        const engine::SceneObject* o = h.FindObject(name);
        return o && o->ActiveInHierarchy();
    }
    int ActiveScene() { return h.GetWorld().Scenes().ActiveSceneIndex(); }
    /// The clip the riding controls last played: hidden by the countdown, shown after it.
    std::string ControlsClip() const {
        const engine::SceneObject* hud = h.FindObject("GameplayCanvas");
        const auto* player = hud ? hud->GetComponent<engine::AnimationPlayer>() : nullptr;
        return player ? player->CurrentClip() : "(none)";
    }
    /// Steps until the scene at `index` has been loaded anew.
    bool StepUntilLoaded(int index) {
        // Waits for the load event and not for the active index, because a restart loads scene 2
        // while scene 2 is already active. The start value -1 matches no scene.
        int loaded = -1;
        engine::SceneManager::SceneLoaded().Add(this, [&](int i) { loaded = i; });
        const bool done = h.StepUntil([&] { return loaded == index; }, 600);
        // The handler refers to the local variable loaded, so it must be gone before this returns,
        // whether or not the scene arrived.
        engine::SceneManager::SceneLoaded().Remove(this);
        return done;
    }
    float Z() const { return bike->GetTransform().Position().z; }

    engine::Harness h{{.registerScenes = content::RegisterScenes}};
    BikeController* bike = nullptr;
    SettingsManager* settings = nullptr;
    std::vector<std::string> events;
    int onPaused = 0, onResumed = 0;
};

// Every way a run pauses is the same pause: frozen time, a paused listener, a stopped bike,
// OnPaused raised once, and the panel open with the cause in the trace.
TEST_F(PausePanel, EveryWayOfPausingIsTheSamePause) {
    const struct {
        const char* name;
        std::function<void(engine::Harness&)> act;
        const char* cause;
        // True for the pauses the player did not ask for, a lost controller or lost focus: there
        // the panel has to show a reason.
        bool saysWhy;
    } cases[] = {
        {"pause button", [](engine::Harness& h) { ASSERT_TRUE(h.ClickButton("PauseButton")); },
         "button", false},
        {"Escape", [](engine::Harness& h) { h.TapKey(engine::Key::Escape); }, "key", false},
        {"P", [](engine::Harness& h) { h.TapKey(engine::Key::P); }, "key", false},
        {"controller Start",
         [](engine::Harness& h) {
             h.GetInput().SetControllerConnected(1, true);
             h.GetInput().SetControllerButton(1, engine::ControllerButton::Start, true);
         },
         "controller", false},
        {"controller pulled out",
         [](engine::Harness& h) {
             h.GetInput().SetControllerConnected(0, true);
             // One frame with the controller connected lets the game notice it; without that there
             // would be no loss to react to.
             h.StepFrames(1);
             h.GetInput().SetControllerConnected(0, false);
         },
         "controller_lost", true},
        {"focus lost", [](engine::Harness& h) { h.GetInput().SetFocused(false); }, "focus", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.LoadScene(0);
        // Drops the gas key and the controller input of the case before, so that each case starts
        // from the same input.
        h.GetInput().Clear();
        h.GetInput().SetFocused(true);
        events.clear();
        onPaused = 0;
        Ride();
        c.act(h);
        h.StepFrames(2);
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
        EXPECT_TRUE(*GameConstants::isGamePaused);
        EXPECT_TRUE(engine::AudioListener::Pause());
        EXPECT_EQ(bike->GetSpeedMs(), 0.0f) << "the bike is stopped";
        EXPECT_EQ(onPaused, 1);
        EXPECT_TRUE(Shown("SettingsCanvas"));
        EXPECT_TRUE(Shown("HomeButton"));
        EXPECT_EQ(events, std::vector<std::string>{std::string("paused cause=") + c.cause});
        EXPECT_EQ(!settings->pauseReasonText->GetText().empty(), c.saysWhy);
        // Exact equality is right here, since a frozen bike must not move at all during the second
        // that follows.
        const float z = Z();
        h.StepSeconds(1);
        EXPECT_EQ(Z(), z) << "nothing moves while paused";
        // A second request with another cause must change nothing: no further OnPaused and no
        // second "paused" entry.
        settings->Pause(PauseCause::focus);
        EXPECT_EQ(onPaused, 1) << "a paused run does not pause twice";
        EXPECT_EQ(events.size(), 1u);
    }
}

TEST_F(PausePanel, ClosingStartsTheCountdownAndResumesTheBikeAtOnce) {
    Ride();
    ASSERT_TRUE(h.ClickButton("PauseButton"));
    h.StepSeconds(0.3);
    ASSERT_TRUE(h.ClickButton("SettingsCloseButton"));
    // After 0.45 s the hide clip is still running, so the run has to be frozen and the panel
    // visible.
    h.StepSeconds(0.45);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the hide clip runs in real time first";
    EXPECT_TRUE(Shown("SettingsCanvas"));
    // Stops as soon as time runs again. Stepping a fixed time instead could let the held gas lift
    // the speed above the base speed expected below.
    h.StepUntil([] { return engine::Time::TimeScale() == 1.0f; }, 10);
    EXPECT_FALSE(*GameConstants::isGamePaused);
    EXPECT_FALSE(Shown("SettingsCanvas"));
    EXPECT_FALSE(engine::AudioListener::Pause());
    EXPECT_EQ(bike->GetSpeedMs(), bike->GetBaseSpeed()) << "back at its base speed";
    EXPECT_TRUE(Krel_GamePlayHandler::Instance()->gameStarted);
    EXPECT_EQ(onResumed, 1);
    EXPECT_EQ(ControlsClip(), "ControlsHideAnim") << "behind the countdown";
    // The delay is read from the countdown class, so the test follows a changed value; 0.1 s is
    // the margin.
    h.StepSeconds(StartingCountdownManager::controlsDelay + 0.1);
    EXPECT_EQ(ControlsClip(), "ControlsShowAnim");
    EXPECT_GT(bike->GetSpeedMs(), bike->GetBaseSpeed()) << "the gas still held rides on";
    EXPECT_EQ(events, (std::vector<std::string>{"paused cause=button", "resumed bike=resumed"}));
}

TEST_F(PausePanel, APauseDuringTheCountdownLeavesTheRaceStartToItsOwnClock) {
    ASSERT_TRUE(h.LoadScene(2));
    // Shows that paused time does not count. In all 1 + 3 + 0.6 = 4.6 s pass before the first
    // check of gameStarted, more than the 4 s the start needs, yet it must be false. The later 3.2
    // s bring the game time to at least 1 + 3.2 = 4.2 s, and the race is on.
    h.StepSeconds(1);
    h.TapKey(engine::Key::Escape);
    h.StepSeconds(3);
    h.TapKey(engine::Key::Escape);  // the panel's back: its close
    h.StepSeconds(0.6);
    ASSERT_FALSE(*GameConstants::isGamePaused);
    EXPECT_FALSE(Krel_GamePlayHandler::Instance()->gameStarted);
    h.StepSeconds(3.2);
    EXPECT_TRUE(Krel_GamePlayHandler::Instance()->gameStarted) << "4 s of game time after start";
}

// Over a video ad the keys are the ad's: Escape skips it and must not pause the run under it.
TEST_F(PausePanel, KeysOverAnAdDoNotPauseTheRun) {
    Ride();
    engine::ApplicationFocus::SetCoveredByAd(true);
    h.TapKey(engine::Key::Escape);
    h.TapKey(engine::Key::P);
    h.StepSeconds(0.2);
    EXPECT_FALSE(settings->IsOpen());
    // The same key must pause once the ad is gone, which proves that the cover, and not a dead
    // key, held it back before.
    engine::ApplicationFocus::SetCoveredByAd(false);
    h.TapKey(engine::Key::P);
    h.StepSeconds(0.2);
    EXPECT_TRUE(settings->IsOpen());
}

// Paused over a revive offer, the bike is not the panel's to resume: it stays down.
TEST_F(PausePanel, ClosingAfterAPauseOverAReviveOfferLeavesTheBikeDown) {
    Ride();
    bike->Crash();
    h.StepSeconds(0.5);
    // Makes sure the crash has already taken the run out of Running, since that is the state in
    // which the pause must leave the bike alone.
    ASSERT_NE(*Krel_GamePlayHandler::gameState, GameState::Running);
    h.TapKey(engine::Key::P);
    h.StepSeconds(0.2);
    ASSERT_TRUE(h.ClickButton("SettingsCloseButton"));
    h.StepSeconds(0.6);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(bike->GetIfCrashed());
    EXPECT_NE(*Krel_GamePlayHandler::gameState, GameState::Running);
    // The trace tells the two closings apart: "bike=held" here, "bike=resumed" after a pause in a
    // running game.
    EXPECT_EQ(events, (std::vector<std::string>{"paused cause=key", "resumed bike=held"}));
}

TEST_F(PausePanel, HomeAndRestartLeaveThroughTheLoadingPanelAtTimeScaleOne) {
    const struct {
        const char* button;
        int scene;
        bool modeSelection;
    } cases[] = {{"HomeButton", 1, true}, {"RestartButton", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        h.LoadScene(0);
        // The flag is static, so it is cleared to make sure that a true value below comes from the
        // button.
        GameConstants::isOpenModeSelection = false;
        Ride();
        ASSERT_TRUE(h.ClickButton("PauseButton"));
        h.StepSeconds(0.3);
        ASSERT_TRUE(h.ClickButton(c.button));
        // Nothing is stepped after the click, so time, pause flag and listener must be restored by
        // the click itself, before the next scene loads.
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(*GameConstants::isGamePaused);
        EXPECT_FALSE(engine::AudioListener::Pause());
        EXPECT_TRUE(Shown("Pell_Loading"));
        EXPECT_EQ(*GameConstants::isOpenModeSelection, c.modeSelection);
        h.TapKey(engine::Key::Escape);
        EXPECT_FALSE(*GameConstants::isGamePaused) << "no pause on the way out";
        // For the restart, the active index is 2 all along, so only a new load event shows that
        // the run was loaded again.
        ASSERT_TRUE(StepUntilLoaded(c.scene));
        h.StepSeconds(1.2);
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_EQ(Shown("ModeSelectionCanvas"), c.modeSelection);
    }
}

TEST_F(PausePanel, SoundOffStopsTheEngineAndTrafficAndOnBringsBackOnlyTheTraffic) {
    Ride();
    std::vector<Krel_TrafficCar*> cars = h.GetWorld().FindObjectsOfType<Krel_TrafficCar>();
    ASSERT_FALSE(cars.empty());
    // The loudest car stands for all of them: 0 means every car is silent, more than 0 that at
    // least one is heard. Cars without a source are skipped.
    auto trafficVolume = [&] {
        float loudest = 0;
        for (Krel_TrafficCar* car : cars)
            if (engine::AudioSource* s = car->GetEngineSoundSource())
                loudest = std::max(loudest, s->Volume());
        return loudest;
    };
    // From here on engine names this audio source; in front of :: it still means the namespace.
    engine::AudioSource& engine = *SoundManager::Instance()->bikeSource;
    ASSERT_TRUE(engine.IsPlaying());
    ASSERT_GT(trafficVolume(), 0.0f);

    ASSERT_TRUE(h.ClickButton("PauseButton"));
    h.StepFrames(1);
    ASSERT_TRUE(h.ClickButton("SoundButton"));
    EXPECT_EQ(PrefsManager::sound(), 0);
    // The visible handle is the one named for the opposite state: with sound stored as 0,
    // SoundOnHandle is shown and SoundOffHandle is hidden.
    EXPECT_TRUE(Shown("SoundOnHandle"));
    EXPECT_FALSE(Shown("SoundOffHandle"));
    ASSERT_TRUE(h.ClickButton("SettingsCloseButton"));
    // Long enough for the hide clip to end and the run to go on, so the engine gets its chance to
    // start again and must not take it.
    h.StepSeconds(1.5);
    EXPECT_FALSE(engine.IsPlaying()) << "resuming does not bring the engine back";
    EXPECT_EQ(trafficVolume(), 0.0f);

    ASSERT_TRUE(h.ClickButton("PauseButton"));
    h.StepFrames(1);
    ASSERT_TRUE(h.ClickButton("SoundButton"));
    EXPECT_EQ(PrefsManager::sound(), 1);
    // Checked while the run is still paused: the click itself gives the traffic its volume back,
    // without waiting for the resume.
    EXPECT_GT(trafficVolume(), 0.0f);
    EXPECT_TRUE(Shown("SoundOffHandle"));
    // Entry 0 is the first pause, so the first setting change is entry 1; a resume and a second
    // pause come before the last one.
    EXPECT_EQ(events[1], "setting_changed setting=sound value=0");
    EXPECT_EQ(events.back(), "setting_changed setting=sound value=1");
}

TEST_F(PausePanel, ARunStartedWithSoundOffHasSilentTraffic) {
    // Stored before the run loads and with no button clicked, so the cars have to take the setting
    // from the preference.
    PrefsManager::sound(0);
    Ride();
    std::vector<Krel_TrafficCar*> cars = h.GetWorld().FindObjectsOfType<Krel_TrafficCar>();
    ASSERT_FALSE(cars.empty());
    for (Krel_TrafficCar* car : cars)
        if (engine::AudioSource* s = car->GetEngineSoundSource()) {
            EXPECT_EQ(s->Volume(), 0.0f);
        }
}

TEST_F(PausePanel, MusicOffSilencesTheRunSoundtrackAndTheNextRunStartsSilent) {
    Ride();
    engine::AudioSource* track = Krel_GamePlayHandler::Instance()->gameplaySoundtrack.Get();
    ASSERT_NE(track, nullptr);
    // The track must be audible first, or the mute found after the click would prove nothing.
    ASSERT_FALSE(track->Mute());
    ASSERT_TRUE(h.ClickButton("PauseButton"));
    h.StepFrames(1);
    ASSERT_TRUE(h.ClickButton("MusicButton"));
    EXPECT_EQ(PrefsManager::music(), 0);
    EXPECT_TRUE(track->Mute());
    ASSERT_TRUE(h.ClickButton("RestartButton"));
    ASSERT_TRUE(StepUntilLoaded(2));
    h.StepFrames(2);
    // Restarting loaded the scene anew, so the track is fetched again; the old pointer belongs to
    // the scene that was left. The new one must be muted from the stored 0 alone.
    track = Krel_GamePlayHandler::Instance()->gameplaySoundtrack.Get();
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->Mute());
}

}  // namespace
}  // namespace game
