#pragma once
// The authored tuning of a Krel_TrafficCar: what a vehicle template sets before the car is made.
// The vehicle templates fill it from resources/vehicles.json and the vehicle's body size.

#include <string>

namespace game {

struct TrafficCarSettings {
    float frontLength = 5.0f;  ///< m from the origin to the front, read by the rider's hit
    float halfWidth = 1.5f;    ///< m, read by the rider's hit
    /// m/s, the template's cruise maximum; every placement draws the car's own from
    /// [maximumSpeed, 1.5 maximumSpeed].
    float maximumSpeed = 10.0f;
    std::string playerTag = "Player";  ///< tag of the rider's volume, which a lane change avoids
};

}  // namespace game
