/*
 * Keeps one current view and turns it into component and object states. OnStart picks a forced or
 * the stored view, OnFrame watches the view key, and a press goes through Cycle, which shows the
 * next view, stores it and raises the event. Show by itself stores nothing, so a forced start
 * leaves the player's kept choice as it was.
 */
#include "game/rider/CameraViewSwitch.h"

#include "engine/core/SceneObject.h"
#include "engine/storage/Prefs.h"
#include "game/core/GameEvents.h"
#include "game/rider/CameraFollow.h"
#include "game/rider/OnboardCamera.h"
#include "game/rider/RideControls.h"

namespace game {

CameraView CameraViewSwitch::Stored() {
    const int stored = engine::Prefs::GetInt(prefKey, 0);
    // A stored 2, the close-up's own value, also reads as chase.
    return stored == static_cast<int>(CameraView::Seat) ? CameraView::Seat : CameraView::Chase;
}

void CameraViewSwitch::Store(CameraView view) {
    engine::Prefs::SetInt(prefKey, view == CameraView::Seat ? 1 : 0);
    engine::Prefs::Flush();
}

CameraView CameraViewSwitch::Next(CameraView view) {
    return view == CameraView::Chase ? CameraView::Seat : CameraView::Chase;
}

std::string_view CameraViewSwitch::Name(CameraView view) {
    switch (view) {
        case CameraView::Chase:
            return "chase";
        case CameraView::Seat:
            return "seat";
        case CameraView::CloseUp:
            return "closeup";
    }
    return "chase";
}

void CameraViewSwitch::OnStart() {
    // Values 0 to 2 force a view; -1 or 3 fall back to the stored one.
    const bool forced = forcedView >= 0 && forcedView <= static_cast<int>(CameraView::CloseUp);
    Show(forced ? static_cast<CameraView>(forcedView) : Stored());
    // A key already down at the start counts as held, so it takes a release and a new press to
    // cycle.
    held = RideControls::Pressed(RideAction::View);
}

void CameraViewSwitch::OnFrame() {
    const bool now = RideControls::Pressed(RideAction::View);
    if (now && !held) Cycle();
    held = now;
}

void CameraViewSwitch::Cycle() {
    const CameraView next = Next(view);
    Show(next);
    Store(next);
    GameEvents::Raise("view_changed", {{"view", Name(next)}});
}

void CameraViewSwitch::Show(CameraView next) {
    view = next;
    const bool onBike = view != CameraView::Chase;
    if (chase) chase->SetEnabled(!onBike);
    if (onboard) {
        onboard->mount = view == CameraView::Seat ? seatMount : closeUpMount;
        // the seat is the rider's head, partly steadied; the close-up travels level beside the
        // bike, so that its lean and a wheelie show against the road
        onboard->followTilt = view == CameraView::Seat ? seatFollowTilt : 0.0f;
        onboard->levelPlace = view == CameraView::CloseUp;
        onboard->SetEnabled(onBike);
    }
    if (head) head->SetActive(view != CameraView::Seat);
    if (instruments) instruments->SetActive(view == CameraView::Seat);
}

}  // namespace game
