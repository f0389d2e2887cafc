#pragma once
// A run stands still when a controller is pulled out in the middle of it: time stops and a note
// says why, until the player carries on with any key, button, click or touch (the controller
// plugged back in, or another device). It stands in for the pause panel, which is to take this
// moment over: then the panel opens here instead, and Resume is its way back.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class ControllerLossPause : public engine::Component {
  public:
    // ---- authored ----
    /// Shown while the run stands still; switched off otherwise.
    engine::Ref<engine::SceneObject> note;

    bool IsPaused() const { return paused; }
    /// Time runs again at the scale it had, and the note goes.
    void Resume();

    void OnFrame() override;
    void OnDisable() override;

  private:
    static bool AnyDeviceUsed();
    void Pause();

    bool paused = false;
    float resumeScale = 1.0f;
};

}  // namespace game
