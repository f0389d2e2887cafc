#pragma once
// A scenery description for police pursuit runs: the kind of their opening patches.

#include "game/core/EnvironmentPatchType.h"

namespace game {

struct InfiniteLevel {
    EnvironmentPatchType firstEnvPatch = EnvironmentPatchType::green;
};

}  // namespace game
