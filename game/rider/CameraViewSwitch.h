#pragma once
// The player's choice of view, a component on the bike: the view key (RideControls' "view"; C or
// a controller's north face button by default) cycles chase and seat, the choice is kept in the
// preferences for the next run, and the bike starts in the kept view. It switches between the
// chase camera and the onboard camera, hides the rider's head from the inside of the helmet and
// draws the instruments only where they can be read.
// Every change the player makes is a "view_changed" game event.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/rider/CameraView.h"

namespace game {

class CameraFollow;
class OnboardCamera;

class CameraViewSwitch : public engine::Component {
  public:
    /// The preference that keeps the choice: 0 chase, 1 seat; anything else reads as chase.
    static constexpr std::string_view prefKey = "cameraView";

    // ---- authored ----
    engine::Ref<CameraFollow> chase;
    engine::Ref<OnboardCamera> onboard;
    engine::Ref<engine::SceneObject> seatMount;     ///< the rider's eyes
    engine::Ref<engine::SceneObject> closeUpMount;  ///< beside the bike, looking back at the rider
    engine::Ref<engine::SceneObject> head;  ///< the rider's upper body: hidden in the seat view
    /// The bike's instruments: drawn only in the seat view, the one view they can be read from.
    engine::Ref<engine::SceneObject> instruments;
    float seatFollowTilt = 0.6f;  ///< the seat view's share of the bike's lean and pitch
    /// A view to start in instead of the kept one (a picture of the close-up, say); -1 for none.
    int forcedView = -1;

    /// The kept choice, chase when none or an unknown value is stored.
    static CameraView Stored();
    static void Store(CameraView view);
    /// The view the key goes to from `view`: chase to seat, anything else to chase.
    static CameraView Next(CameraView view);
    static std::string_view Name(CameraView view);

    CameraView Current() const { return view; }
    /// Shows `next` now, without keeping it.
    void Show(CameraView next);
    /// What the view key does: the next view, kept, and told as a game event.
    void Cycle();

    void OnStart() override;
    void OnFrame() override;

  private:
    CameraView view = CameraView::Chase;
    bool held = false;
};

}  // namespace game
