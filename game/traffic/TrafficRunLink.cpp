/*
 * Hands out mutable references to one shared run state and one rider, so a write through them
 * reaches later readers.
 */
#include "game/traffic/TrafficRunLink.h"

#include <bit>

#include "engine/core/Statics.h"

namespace game {

namespace {

engine::StaticValue<TrafficRunState> runState;
engine::StaticValue<TrafficRider> rider;

}  // namespace

TrafficRunState& TrafficRunLink::Run() {
    return *runState;
}

TrafficRider& TrafficRunLink::Rider() {
    return *rider;
}

int TrafficRunLink::TrafficCarLayerIndex() {
    const auto mask = static_cast<unsigned>(runState->trafficCarsLayer);
    // countr_zero of 0 gives the bit width, not 0; a mask of 8 gives 3.
    return mask == 0 ? 0 : std::countr_zero(mask);
}

}  // namespace game
