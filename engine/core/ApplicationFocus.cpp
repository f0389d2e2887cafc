/*
 * Merges the window's focus and a count of covering ads into one flag in shared static state. Both
 * setters go through Update, which raises Changed only when that flag flips.
 */
#include "engine/core/ApplicationFocus.h"

#include "engine/core/Statics.h"

namespace engine {
namespace {

struct FocusState {
    bool windowFocused = true;
    int adsCovering = 0;
    bool focused = true;
};

FocusState& State() {
    static FocusState state;
    // Registers the reset once; it restores the defaults without raising Changed.
    static const bool registered = [] {
        Statics::OnReset([] { State() = FocusState{}; });
        return true;
    }();
    (void)registered;
    return state;
}

}  // namespace

void ApplicationFocus::SetWindowFocused(bool focused) {
    Update(focused, State().adsCovering);
}

void ApplicationFocus::SetCoveredByAd(bool covered) {
    const int count = State().adsCovering + (covered ? 1 : -1);
    // A close with no matching open stays at 0, so the next ad still counts as 1.
    Update(State().windowFocused, count < 0 ? 0 : count);
}

bool ApplicationFocus::HasFocus() {
    return State().focused;
}

bool ApplicationFocus::CoveredByAd() {
    return State().adsCovering > 0;
}

Event<bool>& ApplicationFocus::Changed() {
    static Event<bool> changed;
    return changed;
}

void ApplicationFocus::Update(bool windowFocused, int adsCovering) {
    FocusState& s = State();
    s.windowFocused = windowFocused;
    s.adsCovering = adsCovering;
    const bool focused = windowFocused && adsCovering == 0;
    if (focused == s.focused) return;
    // Stored before raising, so a listener that calls HasFocus sees the new state.
    s.focused = focused;
    if (Changed().HasListeners()) Changed().Raise(focused);
}

}  // namespace engine
