#pragma once

namespace game {

/// The game mode stored in "currentMode"; any other stored value plays as endless.
enum class ModeEnum { policePursuit = 0, career = 1, endless = 2 };

}  // namespace game
