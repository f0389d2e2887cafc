#pragma once

namespace game {

/// The state of the current run. Paused exists for completeness; the pause panel keeps the run
/// Running and stops time instead.
enum class GameState { Running = 0, Finished = 1, Paused = 2 };

}  // namespace game
