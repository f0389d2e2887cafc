/*
 * Passes raised events to the listeners of one process-wide stream.
 */
#include "game/core/GameEvents.h"

namespace game {

engine::Event<std::string_view, GameEvents::Fields>& GameEvents::Raised() {
    static engine::Event<std::string_view, Fields> event;
    return event;
}

void GameEvents::Raise(std::string_view name, std::initializer_list<EventField> fields) {
    auto& event = Raised();
    if (!event.HasListeners()) return;
    // The span borrows the caller's braced list, so no field is copied.
    event.Raise(name, Fields(fields.begin(), fields.size()));
}

}  // namespace game
