#pragma once
// Choices a headless run makes about how the scenes are built (a scenario without traffic, say).
// Process-wide; back to the defaults on every harness start.

#include "engine/core/Statics.h"

namespace content {

struct SceneOptions {
    /// The gameplay scene places traffic cars.
    inline static engine::StaticValue<bool> traffic{true};
};

}  // namespace content
