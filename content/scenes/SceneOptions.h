#pragma once
// Choices a headless run makes about how the scenes are built (a scenario without traffic, say).
// Process-wide; back to the defaults on every harness start.

#include "engine/core/Statics.h"

namespace content {

struct SceneOptions {
    /// A weather (a game::Weather value) the gameplay scene shows instead of a drawn one; -1 draws.
    inline static engine::StaticValue<int> weather{-1};
    /// A view (a game::CameraView value) the bike starts in instead of the one the player kept;
    /// -1 keeps the player's.
    inline static engine::StaticValue<int> view{-1};
    /// The rain (1) or fog (0) that weather shows in its first seconds, if any; -1 draws.
    inline static engine::StaticValue<int> weatherEffect{-1};
    /// The gameplay scene places traffic cars.
    inline static engine::StaticValue<bool> traffic{true};
    /// Traffic cars in the pool, shared out over the vehicle kinds in their authored proportion;
    /// 0 keeps the authored counts.
    inline static engine::StaticValue<int> trafficCars{0};
};

}  // namespace content
