#pragma once

namespace game {

enum class GearType { Auto = 0, Manual = 1 };

}  // namespace game
