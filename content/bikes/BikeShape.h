#pragma once
// The proportions of a bike model and of the rider's posture on it, by style: where the wheels,
// seat, bars and pegs sit and which parts the style carries. Everything is in the bike's own
// space: metres, y up from the road, z forward, the origin midway between the wheels' ends.

#include <glm/vec3.hpp>

#include "content/bikes/BikeCatalog.h"

namespace content {

enum class Fairing { None, Full, Touring };
enum class HeadLamp { Round, Twin, Slim, Plate };

struct BikeShape {
    BikeStyle style = BikeStyle::Sport;
    float length = 2.0f;           ///< m, tyre to tyre
    float wheelRadius = 0.31f;     ///< m, to the tread
    float frontTyreWidth = 0.12f;  ///< m
    float rearTyreWidth = 0.18f;   ///< m
    float seatHeight = 0.82f;      ///< m, top of the seat
    float seatBack = 0.52f;        ///< m from the bars' centre back to the rider's hips
    float barHeight = 0.9f;        ///< m, grips
    float barHalfWidth = 0.31f;    ///< m, centre to each grip
    float barBack = 0.4f;          ///< m, grips behind the front axle
    float rake = 24;               ///< degrees of the forks from upright
    Fairing fairing = Fairing::Full;
    HeadLamp lamp = HeadLamp::Twin;
    float screenHeight = 0.2f;  ///< m of windscreen above the fairing's nose
    bool panniers = false;
    bool winglets = false;
    bool highExhaust = false;  ///< the silencer runs up beside the tail
    bool forwardPegs = false;  ///< feet ahead of the knees, as a cruiser rides
    float pegHeight = 0.36f;   ///< m
    float pegAhead = 0.13f;    ///< m from the hips forward to the pegs
    float torsoLean = 42;      ///< degrees forward of upright at a standstill
    float tuckLean = 18;       ///< degrees more at full tuck

    /// The shape of a catalog look: its style's proportions stretched to its length.
    static BikeShape Of(const BikeLook& look);

    float HalfLength() const { return 0.5f * length; }
    float FrontAxleZ() const { return HalfLength() - wheelRadius; }
    float RearAxleZ() const { return -HalfLength() + wheelRadius; }
    /// The middle of the handlebar, where the handlebar object turns.
    glm::vec3 BarCentre() const { return {0, barHeight, FrontAxleZ() - barBack}; }
    /// The rider's hip joints' midpoint, just above the seat.
    glm::vec3 Hip() const { return {0, seatHeight + 0.1f, BarCentre().z - seatBack}; }
    /// The right foot peg (the left one mirrors it).
    glm::vec3 RightPeg() const { return {0.2f, pegHeight, Hip().z + pegAhead}; }
};

}  // namespace content
