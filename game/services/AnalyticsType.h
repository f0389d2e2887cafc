#pragma once

namespace game {

/// The kind of a custom analytics event; its name is the event's name.
enum class AnalyticsType { Extras = 0, GameData = 1 };

}  // namespace game
