/*
 * Plays the clips around the start of a run. OnStart and outside callers both enter through
 * StartRaceCountdown, which starts the Countdown routine, and each clip goes through PlayOn. A
 * missing player is logged and skipped there, so the remaining steps still run.
 */
#include "game/core/StartingCountdownManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace game {

void StartingCountdownManager::OnStart() {
    StartRaceCountdown();
}

void StartingCountdownManager::StartRaceCountdown() {
    if (!IsActiveAndEnabled()) {
        engine::Log::Warning("flow",
                             "StartingCountdownManager on '{}' was asked for a countdown while "
                             "inactive; switch its object on first.",
                             GetObject().Name());
        return;
    }
    StartRoutine(Countdown());
}

void StartingCountdownManager::HideGameplayUI() {
    PlayOn(controlsAnimationComponent, controlsHideAnimName, "controlsAnimationComponent");
}

void StartingCountdownManager::ShowGameplayUI() {
    PlayOn(controlsAnimationComponent, controlsShowAnimName, "controlsAnimationComponent");
}

engine::Routine StartingCountdownManager::Countdown() {
    HideGameplayUI();
    PlayOn(countdownAnimationComponent, startingCountdownAnimName, "countdownAnimationComponent");
    // The wait follows game time, so at a time scale of 0.5 the controls return after 4.4 real
    // seconds.
    co_await engine::WaitSeconds{controlsDelay};
    ShowGameplayUI();
}

// The field argument serves the log text alone; it has to match the member's name for the warning
// to be useful.
void StartingCountdownManager::PlayOn(const engine::Ref<engine::AnimationPlayer>& player,
                                      const std::string& clip, const char* field) {
    if (!player) {
        engine::Log::Warning("flow",
                             "StartingCountdownManager on '{}' has no {}, so the clip '{}' is "
                             "not played; set the field in the scene.",
                             GetObject().Name(), field, clip);
        return;
    }
    player->Play(clip);
}

}  // namespace game
