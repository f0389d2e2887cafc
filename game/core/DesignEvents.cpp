/*
 * Forwards each design event to GameEvents as a named field.
 */
#include "game/core/DesignEvents.h"

#include "game/core/GameEvents.h"

namespace game {

void DesignEvents::Send(std::string_view event) {
    GameEvents::Raise("design_event", {{"event", event}});
}

}  // namespace game
