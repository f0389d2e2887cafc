#pragma once
// The authored tuning of a BikeController: what a bike template sets before the bike is made.
// Each value is that of a freshly made controller; the bike templates fill the engine from
// resources/bikes.json and the widths from their model. Running state lives in the controller.

#include "game/rider/BikeEngine.h"
#include "game/rider/GearType.h"

namespace game {

struct BikeSettings {
    // ---- motion ----
    bool hasHeadlight = true;          ///< the weather switches headLight
    float motorRotationDamping = 20;   ///< 1/s, how fast the lean follows its target
    float halfWidth = 2;               ///< m, for the road edges and traffic hits
    float frontLength = 17;            ///< m, origin to front, for traffic hits
    float leftEnvLimit = -9;           ///< m, x of the left road limit
    float rightEnvLimit = 9;           ///< m, x of the right road limit
    bool rotateHandleAroundZ = false;  ///< the handlebar turns about its local z axis
    float coastDecel = 10;             ///< m/s^2 without throttle
    float startSpeed = 5.6f;           ///< m/s, the speed at creation and the floor while riding

    // ---- engine ----
    GearType gearType = GearType::Auto;
    BikeEngine engine;

    // ---- indicators (each needs its scene object on the controller) ----
    bool hasAnalogSpeedIndicator = false;
    float maxAnalogSpeedIndicatorValue = 240;    ///< km/h (mph when isAnalogSpeedIndicatorMph)
    float analogSpeedIndicatorAngleAtZero = 0;   ///< degrees
    float analogSpeedIndicatorAngleAtMax = 270;  ///< degrees
    bool isAnalogSpeedIndicatorMph = false;
    bool hasAnalogRpmIndicator = false;
    float maxAnalogRpmIndicatorValue = 12000;  ///< rpm
    float analogRpmIndicatorAngleAtZero = 0;   ///< degrees
    float analogRpmIndicatorAngleAtMax = 270;  ///< degrees
    bool hasDigitalSpeedIndicator = false;
    bool hasDigitalRpmIndicator = false;
};

}  // namespace game
