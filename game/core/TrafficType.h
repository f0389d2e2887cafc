#pragma once

namespace game {

/// Direction of the traffic of a run: in TwoWay traffic the lanes at x <= 0 carry oncoming cars.
enum class TrafficType { OneWay = 0, TwoWay = 1 };

}  // namespace game
