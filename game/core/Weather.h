#pragma once

namespace game {

/// The weather of a run; every weather but day is dark.
enum class Weather { day = 0, night = 1, stormy = 2, evening = 3, cloudy = 4 };

}  // namespace game
