#pragma once
// The physics layers traffic uses, by index and name. Register() names them; the traffic-car
// mask goes into the tuning the traffic reads.

namespace content {

class TrafficLayers {
  public:
    static constexpr int trafficCar = 8;        ///< solid bodies of traffic cars
    static constexpr int trafficCarVolume = 9;  ///< their detection volumes
    static constexpr int player = 10;           ///< the rider's trigger volume

    static constexpr int TrafficCarMask() { return 1 << trafficCar; }
    /// Names the three layers ("TrafficCar", "TrafficCarVolume", "Player") and lets the volumes
    /// meet the traffic-car layer only.
    static void Register();
};

}  // namespace content
