#pragma once

namespace game {

/// Phases of the wheelie: the charge builds while Charging, Charged allows a start, Preparing
/// is the short lift before Wheeling.
enum class WheelingState { Preparing = 0, Charging = 1, Charged = 2, Wheeling = 3 };

}  // namespace game
