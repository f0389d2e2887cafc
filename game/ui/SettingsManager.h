#pragma once
// The settings panel, the same in both scenes: the sound and music switches and the choice of
// controls. In the gameplay scene it is also the pause panel: opening it freezes the run (time
// scale 0, the listener paused, the bike stopped) and it adds home and restart, both through the
// loading panel. Closing it waits for the hide clip in real time, then lets the run go on behind
// the start countdown.
//
// A run pauses by the pause button, Escape or P, a controller's Start, the window losing the
// focus or a controller being pulled out (PauseTriggers), all through Pause. The bike rides on
// after the panel closes only if it was riding when the panel opened: a revive offer or a police
// capture under way stays as it was.
//
// Events: `paused` (cause: key, button, focus, controller, controller_lost), `resumed` (bike: resumed, held),
// `setting_changed` (setting: sound, music; value 0 or 1), `control_type` (choice: automatic,
// buttons, tilt, keyboard; type: the input's type in a run, none in the menu).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "game/ui/ControlChoice.h"

namespace engine {
class AnimationPlayer;
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class BikeController;

/// What paused a run: a key, the pause button, the window's focus, a controller's Start, a
/// controller pulled out.
enum class PauseCause { key, button, focus, controller, controllerLost };

class SettingsManager : public engine::Component {
  public:
    static constexpr int menuSceneIndex = 1;
    static constexpr int gameplaySceneIndex = 2;
    static constexpr float hideDelay = 0.5f;           ///< s of real time for the hide clip
    static constexpr float loadingSpeedFactor = 3.0f;  ///< home and restart

    // ---- authored (the three gameplay buttons only in the gameplay scene) ----
    engine::Ref<engine::SceneObject> settingsCanvas;
    engine::Ref<engine::Button> gameplayPauseBttn;
    engine::Ref<engine::Button> homeBttn;
    engine::Ref<engine::Button> restartBttn;
    engine::Ref<engine::Button> settingsCloseButton;
    engine::Ref<engine::Button> automaticControlButton;
    engine::Ref<engine::SceneObject> automaticBttnHighlightGO;
    engine::Ref<engine::Button> buttonsControlButton;
    engine::Ref<engine::SceneObject> buttonsBttnHighlightGO;
    /// Hidden on a device without an accelerometer.
    engine::Ref<engine::Button> tiltControlButton;
    engine::Ref<engine::SceneObject> tiltBttnHighlightGO;
    engine::Ref<engine::Button> keyboardControlButton;
    engine::Ref<engine::SceneObject> keyboardBttnHighlightGO;
    engine::Ref<engine::Button> soundBttn;
    /// Shown while the preference is 0 and 1 respectively (the scene draws them so).
    engine::Ref<engine::SceneObject> soundOnHandleGO, soundOffHandleGO;
    engine::Ref<engine::Button> musicBttn;
    engine::Ref<engine::SceneObject> musicOnHandleGO, musicOffHandleGO;
    engine::Ref<engine::AnimationPlayer> animatorComponent;
    std::string settingsShowAnimName = "Show";
    std::string settingsHideAnimName = "Hide";
    /// Says why a run paused by itself (a lost focus or controller); empty otherwise.
    engine::Ref<engine::Text> pauseReasonText;

    /// The live settings manager of the scene, or nullptr.
    static SettingsManager* Instance();

    /// Opens the panel; in the gameplay scene that is the pause by its button.
    void OpenSettings();
    /// Pauses the run and opens the panel; does nothing outside the gameplay scene, while the
    /// run is already paused or while the loading panel is up.
    void Pause(PauseCause cause);
    /// The panel is open and not on its way out.
    bool IsOpen() const;
    bool IsClosing() const { return closing; }

    void OnGameplayPauseClicked() { OpenSettings(); }
    void OnSettingsCloseClicked();
    void OnHomeClicked();
    void OnRestartClicked();
    void OnSoundBttnClicked();
    void OnMusicBttnClicked();
    void OnAutomaticBttnClicked() { ChooseControls(ControlChoice::automatic); }
    void OnButtonsBttnClicked() { ChooseControls(ControlChoice::buttons); }
    void OnTiltBttnClicked() { ChooseControls(ControlChoice::tilt); }
    void OnKeyboardBttnClicked() { ChooseControls(ControlChoice::keyboard); }
    /// Stores the choice, moves the highlight and, in a run, hands it to the input at once.
    void ChooseControls(ControlChoice choice);

    /// The stored choice; a value out of range, or tilt on a device without a sensor, reads as
    /// automatic.
    static ControlChoice StoredControlChoice();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    bool InGameplay() const;
    void AddListeners();
    void OpenPanel();
    void FreezeRun(PauseCause cause);
    void ThawRun();
    void LeaveRun(int sceneIndex);
    engine::Routine CloseRoutine();
    engine::Routine SilenceTraffic();
    void ShowSwitch(const engine::Ref<engine::SceneObject>& onHandle,
                    const engine::Ref<engine::SceneObject>& offHandle, bool on);
    void ShowControlChoice(ControlChoice choice);
    /// Pins (or unpins) the run's input; nothing outside a run.
    static std::string_view ApplyControlChoice(ControlChoice choice);
    static void MuteRunSoundtrack(bool mute);
    static BikeController* RunBike();

    bool closing = false;
    /// The bike was riding when the run paused, so closing resumes it.
    bool heldBike = false;
    /// Whether the race had started when the run paused (a pause in the countdown keeps it off).
    bool raceWasStarted = false;

    inline static engine::StaticValue<engine::Ref<SettingsManager>> instance{};
};

}  // namespace game
