#pragma once
// The ways a run pauses besides its pause button: Escape or P, a controller's Start, the window
// losing the focus and a controller being pulled out. P and Start also close the pause panel
// again; Escape closes it as the panel's back (or here, in a world without interface focus).
// All of them go through SettingsManager::Pause, so every pause is the same pause.

#include "engine/core/Component.h"

namespace game {

class SettingsManager;
enum class PauseCause;

class PauseTriggers : public engine::Component {
  public:
    void OnFrame() override;

  private:
    static bool StartPressed();
    static void Toggle(SettingsManager& settings, PauseCause cause);
};

}  // namespace game
