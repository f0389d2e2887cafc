#pragma once

namespace game {

/// Which side of a traffic car the bike was pushed out to after a slow hit.
enum class BikeHitPosition { Left = 0, Right = 1, Back = 2, Front = 3, None = 4 };

}  // namespace game
