#pragma once

namespace game {

/// Scenery kind of a road patch: 1 to 5 are the normal kinds laid in cycles, 6 and 7 the special
/// kinds laid once between two cycles.
enum class EnvironmentPatchType {
    none = 0,
    green = 1,
    desert = 2,
    cityDowntown = 3,
    cityResidential = 4,
    village = 5,
    tunnel = 6,
    bridge = 7,
};

}  // namespace game
