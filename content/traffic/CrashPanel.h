#pragma once
// The gameplay screen's crash panel: a red wash over the whole screen with "CRASHED!" in a band
// under the score box (RunPanelLayout), clear of the panels that open over it. Built switched off;
// the bike switches it on when it crashes and off at a career revive.

namespace engine {
class SceneObject;
}

namespace content {

class CrashPanel {
  public:
    /// Builds the panel under `screen` (an object of the gameplay canvas) and returns it, off.
    static engine::SceneObject& Build(engine::SceneObject& screen);
};

}  // namespace content
