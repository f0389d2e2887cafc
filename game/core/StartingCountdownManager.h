#pragma once
// The start countdown of the gameplay scene. It hides the riding controls, plays the countdown
// clip and brings the controls back 2.2 s of game time later. It gates nothing: the race start
// runs on its own clock. A second call while one is running starts a second routine beside it;
// each shows the controls 2.2 s after its own start.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/AnimationPlayer.h"

namespace game {

class StartingCountdownManager : public engine::Component {
  public:
    /// Game seconds between the start of the countdown and the controls coming back.
    static constexpr float controlsDelay = 2.2f;

    // ---- authored ----
    engine::Ref<engine::AnimationPlayer> countdownAnimationComponent;
    engine::Ref<engine::AnimationPlayer> controlsAnimationComponent;
    std::string controlsShowAnimName = "ControlsShowAnim";
    std::string controlsHideAnimName = "ControlsHideAnim";
    std::string startingCountdownAnimName = "StartingCountdownAnim";

    /// Starts a countdown routine; callable any time the manager is active.
    void StartRaceCountdown();
    void HideGameplayUI();
    void ShowGameplayUI();

    /// The run's first countdown, before the scene's first frame.
    void OnStart() override;

  private:
    engine::Routine Countdown();
    void PlayOn(const engine::Ref<engine::AnimationPlayer>& player, const std::string& clip,
                const char* field);
};

}  // namespace game
