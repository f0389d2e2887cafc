/*
 * Keeps the process-wide AdsCalls object behind AdsHooks::Calls, handed out by reference.
 */
#include "game/ads/AdsHooks.h"

#include "engine/core/Statics.h"

namespace game {

namespace {

engine::StaticValue<AdsCalls> calls;

}  // namespace

AdsCalls& AdsHooks::Calls() {
    return *calls;
}

}  // namespace game
