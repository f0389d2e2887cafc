#pragma once

namespace game {

/// Side of the rider on which a near miss happened, as the score popups show it.
enum class Side { Left = 0, Right = 1, Center = 2 };

}  // namespace game
