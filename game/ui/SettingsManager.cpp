/*
 * Runs the settings panel and, in the gameplay scene, the pause built on it. Pause checks that a
 * pause may happen, shows the panel and has FreezeRun stop time, sound and the bike, noting in
 * heldBike and raceWasStarted what was going on. Closing starts CloseRoutine, which waits out the
 * hide clip and then calls ThawRun to undo the freeze by those two notes. Home and restart go
 * through LeaveRun instead, which lifts the global freeze without resuming the bike. The switches
 * store their values in PrefsManager and act on the live objects; OnStart applies the stored
 * values to a new scene.
 */
#include "game/ui/SettingsManager.h"

// Sections: instance and set-up · opening and pausing · closing, home and restart · sound and
// music · the control choice.

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEvents.h"
#include "game/core/Pell_Loading.h"
#include "game/core/PrefsManager.h"
#include "game/core/ReferencesManager.h"
#include "game/core/StartingCountdownManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/rider/MobileInputHandler.h"
#include "game/traffic/Krel_TrafficPooling.h"

namespace game {
namespace {

void TapSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonTapSound();
}

// An unset button is skipped, so one AddListeners serves both scenes although the menu has no
// pause, home or restart button.
void Listen(const engine::Ref<engine::Button>& button, std::function<void()> listener) {
    if (button) button->AddListener(std::move(listener));
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Only in a run: the references manager exists in the gameplay scene alone.
void TrafficSounds(bool on) {
    ReferencesManager* registry = ReferencesManager::Instance();
    if (Krel_TrafficPooling* pool = registry ? registry->trafficPoolingManager.Get() : nullptr)
        pool->TrafficSoundsState(on);
}

MobileInputHandler* RunInput() {
    ReferencesManager* registry = ReferencesManager::Instance();
    return registry ? registry->inputController.Get() : nullptr;
}

// The cause as the `paused` event spells it. The default stands for controllerLost, so a new cause
// would be reported as controller_lost until it gets its own case.
std::string_view CauseName(PauseCause cause) {
    switch (cause) {
        case PauseCause::key:
            return "key";
        case PauseCause::button:
            return "button";
        case PauseCause::focus:
            return "focus";
        case PauseCause::controller:
            return "controller";
        default:
            return "controller_lost";
    }
}

// Causes the player chose give an empty note. FreezeRun writes the note on every pause, so the
// empty one also wipes the text left by an earlier loss of focus.
std::string_view CauseNote(PauseCause cause) {
    switch (cause) {
        case PauseCause::focus:
            return "The game paused when its window lost the focus";
        case PauseCause::controllerLost:
            return "The game paused when a controller was disconnected";
        default:
            return "";
    }
}

std::string_view TypeName(BikeControls type) {
    switch (type) {
        case BikeControls::Buttons:
            return "Buttons";
        case BikeControls::Tilt:
            return "Tilt";
        default:
            return "Keyboard";
    }
}

}  // namespace

// ---- instance and set-up ----

SettingsManager* SettingsManager::Instance() {
    return instance->Get();
}

// The buttons answer from the moment the panel exists (a scripted press may come before the
// first frame).
void SettingsManager::OnCreate() {
    // The first live manager keeps the slot; a second one still gets its listeners but does not
    // take over Instance().
    if (!Instance()) *instance = engine::Ref<SettingsManager>(this);
    AddListeners();
}

void SettingsManager::OnDestroy() {
    // Clears the slot only for its holder, so destroying a second manager leaves the first one
    // reachable.
    if (Instance() == this) *instance = {};
}

// Brings the scene in line with the stored preferences. It works on the switches and objects
// directly, not through the click handlers, so starting a scene plays no tap, stores nothing and
// raises no event.
void SettingsManager::OnStart() {
    // a run begins unpaused, whatever way the last one was left
    if (InGameplay()) GameConstants::isGamePaused = false;
    const bool soundOn = PrefsManager::sound() == 1;
    ShowSwitch(soundOnHandleGO, soundOffHandleGO, soundOn);
    if (!soundOn) StartRoutine(SilenceTraffic());
    const bool musicOn = PrefsManager::music() == 1;
    ShowSwitch(musicOnHandleGO, musicOffHandleGO, musicOn);
    if (!musicOn) MuteRunSoundtrack(true);
    if (tiltControlButton)
        tiltControlButton->GetObject().SetActive(engine::Input::HasAccelerometer());
    // The choice is read once and used twice, so the highlight and the input agree even when the
    // stored value had to fall back to automatic.
    const ControlChoice choice = StoredControlChoice();
    ShowControlChoice(choice);
    ApplyControlChoice(choice);
}

void SettingsManager::AddListeners() {
    Listen(settingsCloseButton, [this] { OnSettingsCloseClicked(); });
    Listen(soundBttn, [this] { OnSoundBttnClicked(); });
    Listen(musicBttn, [this] { OnMusicBttnClicked(); });
    Listen(restartBttn, [this] { OnRestartClicked(); });
    Listen(homeBttn, [this] { OnHomeClicked(); });
    Listen(gameplayPauseBttn, [this] { OnGameplayPauseClicked(); });
    Listen(automaticControlButton, [this] { OnAutomaticBttnClicked(); });
    Listen(buttonsControlButton, [this] { OnButtonsBttnClicked(); });
    Listen(tiltControlButton, [this] { OnTiltBttnClicked(); });
    Listen(keyboardControlButton, [this] { OnKeyboardBttnClicked(); });
}

// Now and again after the first frame: the traffic pool makes its cars before that frame too,
// maybe after this.
engine::Routine SettingsManager::SilenceTraffic() {
    TrafficSounds(false);
    co_await engine::NextFrame{};
    TrafficSounds(false);
}

bool SettingsManager::InGameplay() const {
    return GetWorld().Scenes().ActiveSceneIndex() == gameplaySceneIndex;
}

BikeController* SettingsManager::RunBike() {
    Krel_GamePlayHandler* handler = Krel_GamePlayHandler::Instance();
    return handler ? handler->bikeController.Get() : nullptr;
}

// ---- opening and pausing ----

void SettingsManager::OpenSettings() {
    // Returns before the tap below because Pause plays its own for this cause; falling through
    // would sound it twice and open the panel a second time.
    if (InGameplay()) return Pause(PauseCause::button);
    TapSound();
    OpenPanel();
}

// The canvas stays active while the hide clip plays, so the closing flag is what tells an open
// panel from one on its way out.
bool SettingsManager::IsOpen() const {
    return settingsCanvas && settingsCanvas->ActiveSelf() && !closing;
}

void SettingsManager::Pause(PauseCause cause) {
    // The paused check lets several causes arrive in one frame, such as a key and a lost focus:
    // the first freezes the run, the rest do nothing. A second FreezeRun would overwrite heldBike
    // and raceWasStarted with the state of a run already stopped.
    if (!InGameplay() || *GameConstants::isGamePaused || closing) return;
    ReferencesManager* registry = ReferencesManager::Instance();
    const Pell_Loading* loading = registry ? registry->pell_Loading.Get() : nullptr;
    if (loading && loading->GetObject().ActiveInHierarchy()) return;  // the run is on its way out
    if (cause == PauseCause::button) TapSound();
    OpenPanel();
    FreezeRun(cause);
}

void SettingsManager::OpenPanel() {
    if (settingsCanvas) settingsCanvas->SetActive(true);
    if (animatorComponent) animatorComponent->Play(settingsShowAnimName);
}

// Takes its notes before it stops anything. Time scale, the pause flag and the listener are
// global, so each way out of the pause has to put them back: ThawRun and LeaveRun both do.
void SettingsManager::FreezeRun(PauseCause cause) {
    engine::Time::SetTimeScale(0);
    GameConstants::isGamePaused = true;
    MobileInputHandler::ResetStaticBools();
    BikeController* bike = RunBike();
    // Read before StopGame, so it describes the ride and not the stop. A crashed or disabled bike,
    // or a game state other than Running, gives false, and ThawRun then leaves the bike alone and
    // starts no countdown.
    heldBike = bike && bike->Enabled() && !bike->GetIfCrashed() &&
               *Krel_GamePlayHandler::gameState == GameState::Running;
    Krel_GamePlayHandler* handler = Krel_GamePlayHandler::Instance();
    raceWasStarted = handler && handler->gameStarted;
    if (heldBike) bike->StopGame();
    engine::AudioListener::SetPause(true);
    if (pauseReasonText) pauseReasonText->SetText(CauseNote(cause));
    // Freeze and thaw call the same Paused(), so the handler's flag is looked at first: here it
    // must be unset, in ThawRun set.
    if (handler && !handler->paused) handler->Paused();
    GameEvents::Raise("paused", {{"cause", CauseName(cause)}});
}

// ---- closing, home and restart ----

void SettingsManager::OnSettingsCloseClicked() {
    // A second click during the hide clip would start a second CloseRoutine next to the first.
    if (closing) return;
    TapSound();
    StartRoutine(CloseRoutine());
}

// The wait runs on real time because a paused run has time scale 0, where a wait in game time
// would not end. The run stays frozen for the whole 0.5 s of the clip and thaws after the canvas
// is off.
engine::Routine SettingsManager::CloseRoutine() {
    closing = true;
    if (animatorComponent) animatorComponent->Play(settingsHideAnimName);
    co_await engine::WaitRealSeconds{hideDelay};
    closing = false;
    if (settingsCanvas) settingsCanvas->SetActive(false);
    // False in the menu, where there is nothing to thaw, and also when home or restart was clicked
    // during the clip: LeaveRun has then cleared the flag, and a thaw would start a countdown in a
    // run being left.
    if (InGameplay() && *GameConstants::isGamePaused) ThawRun();
}

// The countdown and the bike's resume come in the same step: the bike rides on at its base
// speed while the controls are hidden for the countdown.
void SettingsManager::ThawRun() {
    engine::Time::SetTimeScale(1);
    GameConstants::isGamePaused = false;
    engine::AudioListener::SetPause(false);
    // Looked up again rather than kept from the freeze, so a bike that has gone in the meantime
    // gives nullptr and the event says held.
    BikeController* bike = heldBike ? RunBike() : nullptr;
    Krel_GamePlayHandler* handler = Krel_GamePlayHandler::Instance();
    if (bike) {
        ReferencesManager* registry = ReferencesManager::Instance();
        if (StartingCountdownManager* countdown =
                registry ? registry->startingCountdownManager.Get() : nullptr)
            countdown->StartRaceCountdown();
        bike->ResumeGame();
        if (PrefsManager::sound() != 1) TrafficSounds(false);  // the resume brings them back
        // the race-start routine still runs on its own clock and starts the race itself
        if (handler && !raceWasStarted) handler->SetGameStarted(false);
    }
    if (handler && handler->paused) handler->Paused();
    GameEvents::Raise("resumed", {{"bike", bike ? "resumed" : "held"}});
    // Cleared last, once the bike and the event have used it; the next freeze sets it anew.
    heldBike = false;
}

void SettingsManager::OnHomeClicked() {
    TapSound();
    GameConstants::isOpenModeSelection = true;
    LeaveRun(menuSceneIndex);
}

void SettingsManager::OnRestartClicked() {
    TapSound();
    LeaveRun(gameplaySceneIndex);
}

// Starts the load, then lifts the freeze if there is one. Without that the next scene would begin
// with time scale 0 and a silent listener. The bike is not resumed and no `resumed` event is
// raised, since this run does not go on.
void SettingsManager::LeaveRun(int sceneIndex) {
    Pell_Loading::LoadThroughPanel(GetWorld(), sceneIndex, loadingSpeedFactor);
    if (!*GameConstants::isGamePaused) return;
    engine::Time::SetTimeScale(1);
    GameConstants::isGamePaused = false;
    engine::AudioListener::SetPause(false);
}

// ---- sound and music ----

void SettingsManager::ShowSwitch(const engine::Ref<engine::SceneObject>& onHandle,
                                 const engine::Ref<engine::SceneObject>& offHandle, bool on) {
    // The handles are crossed: each is named for what it switches to, not for the present state.
    // With sound stored as 1, soundOffHandleGO shows and soundOnHandleGO is hidden.
    SetShown(offHandle, on);
    SetShown(onHandle, !on);
}

// Switching sound on brings the traffic back but not the engine: the bike's next engine state
// starts it.
void SettingsManager::OnSoundBttnClicked() {
    // The new state comes from the stored value, not from the handles. Just 1 counts as on: a
    // stored 1 becomes 0, and anything else becomes 1.
    const bool turnOff = PrefsManager::sound() == 1;
    ShowSwitch(soundOnHandleGO, soundOffHandleGO, !turnOff);
    if (turnOff) {
        if (SoundManager* sound = SoundManager::Instance()) {
            if (sound->bikeSource) sound->bikeSource->Stop();
            sound->StopTicking();
        }
    }
    TrafficSounds(!turnOff);
    PrefsManager::sound(turnOff ? 0 : 1);
    GameEvents::Raise("setting_changed", {{"setting", "sound"}, {"value", turnOff ? 0 : 1}});
}

void SettingsManager::OnMusicBttnClicked() {
    const bool turnOff = PrefsManager::music() == 1;
    ShowSwitch(musicOnHandleGO, musicOffHandleGO, !turnOff);
    // Stored before PlayMusic is called, so whatever reads the preference during that call already
    // sees the new value.
    PrefsManager::music(turnOff ? 0 : 1);
    SoundManager* sound = SoundManager::Instance();
    if (turnOff && sound && sound->musicSource) sound->musicSource->Stop();
    if (!turnOff && sound) sound->PlayMusic();
    MuteRunSoundtrack(turnOff);
    GameEvents::Raise("setting_changed", {{"setting", "music"}, {"value", turnOff ? 0 : 1}});
}

// A run's soundtrack is music too: the switch silences it where the menu music would be.
void SettingsManager::MuteRunSoundtrack(bool mute) {
    // The track is muted, not stopped, so switching music back on needs no more than lifting the
    // mute. Without a handler or a soundtrack, as in the menu, this does nothing.
    Krel_GamePlayHandler* handler = Krel_GamePlayHandler::Instance();
    if (engine::AudioSource* track = handler ? handler->gameplaySoundtrack.Get() : nullptr)
        track->SetMute(mute);
}

// ---- the control choice ----

ControlChoice SettingsManager::StoredControlChoice() {
    // The range is checked before the cast, with keyboard as the upper bound, so a choice added
    // after it must move that bound. A stored -1 reads as automatic. The fallback is not written
    // back: a stored tilt counts again once an accelerometer is present.
    const int stored = PrefsManager::controlChoice();
    if (stored < 0 || stored > static_cast<int>(ControlChoice::keyboard))
        return ControlChoice::automatic;
    const auto choice = static_cast<ControlChoice>(stored);
    if (choice == ControlChoice::tilt && !engine::Input::HasAccelerometer())
        return ControlChoice::automatic;
    return choice;
}

void SettingsManager::ChooseControls(ControlChoice choice) {
    TapSound();
    PrefsManager::controlChoice(static_cast<int>(choice));
    ShowControlChoice(choice);
    // Applied before the event is raised, because the event reports the type the input ended up
    // with.
    const std::string_view type = ApplyControlChoice(choice);
    GameEvents::Raise("control_type", {{"choice", ControlChoiceName(choice)}, {"type", type}});
}

void SettingsManager::ShowControlChoice(ControlChoice choice) {
    SetShown(automaticBttnHighlightGO, choice == ControlChoice::automatic);
    SetShown(buttonsBttnHighlightGO, choice == ControlChoice::buttons);
    SetShown(tiltBttnHighlightGO, choice == ControlChoice::tilt);
    SetShown(keyboardBttnHighlightGO, choice == ControlChoice::keyboard);
}

std::string_view SettingsManager::ApplyControlChoice(ControlChoice choice) {
    MobileInputHandler* input = RunInput();
    if (!input) return "none";
    // A choice with a fixed type pins the input to it. Automatic has none: the input is unpinned
    // and goes to the last used controls, or keeps its present type if none are recorded.
    if (const std::optional<BikeControls> pinned = PinnedType(choice)) {
        input->PinControlType(*pinned);
    } else {
        input->UnpinControlType();
        input->SetControlType(MobileInputHandler::lastUsedControls->value_or(input->controlType));
    }
    return TypeName(input->controlType);
}

}  // namespace game
