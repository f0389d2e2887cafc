/*
 * Holds the single shared set of crash callbacks, handed out by reference for binding.
 */
#include "game/rider/BikeCrashHooks.h"

#include "engine/core/Statics.h"

namespace game {

namespace {

engine::StaticValue<BikeCrashCalls> calls;

}  // namespace

BikeCrashCalls& BikeCrashHooks::Calls() {
    return *calls;
}

}  // namespace game
