#pragma once

namespace game {

/// How a career level is won.
enum class CareerLevelType { checkpoints = 0, distance = 1 };

}  // namespace game
