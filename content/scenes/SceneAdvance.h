#pragma once

#include <optional>

#include "engine/core/Component.h"

namespace content {

/// Moves on from a stand-in scene after its first frame: optionally stores the mode of the next
/// run, then loads the next scene in the background.
class SceneAdvance : public engine::Component {
  public:
    int nextBuildIndex = 1;
    std::optional<int> modeForNextRun;
    /// The mode of a new player's first `newPlayerRuns` runs, in place of modeForNextRun.
    std::optional<int> modeForNewPlayers;
    static constexpr int newPlayerRuns = 3;
    /// Whether the player has ridden fewer than newPlayerRuns runs.
    static bool IsNewPlayer();

    void OnFrame() override;

  private:
    bool requested = false;
};

}  // namespace content
