/*
 * Picks the sideways target for a deliberate crash, trying the nearest car ahead in reach first
 * and the road edge second.
 */
#include "game/autopilot/CrashCourse.h"

#include <cmath>

#include "game/autopilot/Autopilot.h"

namespace game {

std::optional<float> CrashCourse::Aim(const AutopilotBike& bike,
                                      std::span<const AutopilotCar> cars) const {
    if (bike.speed < carSpeedShare * bike.topSpeed) return std::nullopt;
    const AutopilotCar* target = nullptr;
    for (const AutopilotCar& car : cars) {
        const float ahead = car.z - bike.z;
        if (ahead <= 0 || ahead > carReach || std::fabs(car.x - bike.x) > laneReach) continue;
        if (!target || car.z < target->z) target = &car;
    }
    if (target) return target->x;
    // With a top speed of 40 the default shares give 18 m/s for a car and 24 for the edge; between
    // the two, an empty lane yields no target.
    if (bike.speed < edgeSpeedShare * bike.topSpeed) return std::nullopt;
    return bike.rightLimit + edgeOvershoot;
}

}  // namespace game
