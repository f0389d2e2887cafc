#pragma once
// Calls the mode controllers make into parts of the gameplay scene that plug in beside them: the
// race-start countdown, the loading panel and the career combo shown by the score popups. The
// owner of each part binds its call when it starts; an unbound call falls back as each comment
// says. Process-wide; reset between tests.

#include <functional>

namespace game {

struct ModeCalls {
    /// Shows the race-start countdown again (after a revive). Unbound: no countdown shows.
    std::function<void()> startRaceCountdown;
    /// Sets the loading panel to load `sceneIndex` at `speedFactor` after `delay` seconds and
    /// shows it. Unbound: the scene is loaded directly.
    std::function<void(int sceneIndex, float speedFactor, float delay)> showLoading;
    /// The career combo's seconds for the popup of a near miss. Unbound: the popup shows the
    /// near miss's own value.
    std::function<float()> careerScore;
};

class ModeHooks {
  public:
    static ModeCalls& Calls();
};

}  // namespace game
