/*
 * Holds the one GameplayCalls table, its calls unbound at first.
 */
#include "game/core/GameplayHooks.h"

#include "engine/core/Statics.h"

namespace game {

GameplayCalls& GameplayHooks::Calls() {
    static engine::StaticValue<GameplayCalls> calls{};
    return *calls;
}

}  // namespace game
