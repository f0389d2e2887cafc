/*
 * Holds the one ModeCalls object shared by the code that binds calls and the code that makes them.
 */
#include "game/modes/ModeHooks.h"

#include "engine/core/Statics.h"

namespace game {

namespace {

engine::StaticValue<ModeCalls> calls;

}  // namespace

ModeCalls& ModeHooks::Calls() {
    return *calls;
}

}  // namespace game
