#pragma once
// An on-screen control that acts while it is held: one call when a pointer goes down on it, one
// when that pointer is lifted. Switching the control off while held counts as a release, so the
// countdown hiding the controls never leaves a pedal stuck down.

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerReceiver.h"

namespace content {

class HoldButton : public engine::Component, public engine::PointerReceiver {
  public:
    // ---- authored ----
    std::function<void()> onDown;
    std::function<void()> onUp;
    float heldAlpha = 1.0f;  ///< the graphic's alpha while held
    float idleAlpha = 0.6f;  ///< and while not

    bool IsHeld() const { return held; }
    /// As a pointer would: false when the control is switched off or already in that state.
    bool Press();
    bool Release();

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

  private:
    void ShowHeld();

    bool held = false;
};

}  // namespace content
