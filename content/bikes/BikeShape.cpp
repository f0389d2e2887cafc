#include "content/bikes/BikeShape.h"

namespace content {

namespace {

// One row per style, in BikeStyle order; the length comes from the look.
const BikeShape kStyles[] = {
    // sport: full fairing, clip-ons low on the forks, the rider folded over the tank
    {.style = BikeStyle::Sport},
    // naked: no fairing, a round lamp and wide upright bars
    {.style = BikeStyle::Naked,
     .frontTyreWidth = 0.12f,
     .rearTyreWidth = 0.17f,
     .seatHeight = 0.8f,
     .seatBack = 0.42f,
     .barHeight = 1.02f,
     .barHalfWidth = 0.38f,
     .barBack = 0.46f,
     .rake = 25,
     .fairing = Fairing::None,
     .lamp = HeadLamp::Round,
     .screenHeight = 0,
     .pegAhead = 0.14f,
     .torsoLean = 16,
     .tuckLean = 14},
    // cruiser: low and long, raked-out forks, wide pulled-back bars, feet forward
    {.style = BikeStyle::Cruiser,
     .wheelRadius = 0.32f,
     .frontTyreWidth = 0.13f,
     .rearTyreWidth = 0.22f,
     .seatHeight = 0.66f,
     .seatBack = 0.5f,
     .barHeight = 1.04f,
     .barHalfWidth = 0.44f,
     .barBack = 0.62f,
     .rake = 32,
     .fairing = Fairing::None,
     .lamp = HeadLamp::Round,
     .screenHeight = 0,
     .forwardPegs = true,
     .pegHeight = 0.32f,
     .pegAhead = 0.68f,
     .torsoLean = 2,
     .tuckLean = 6},
    // tourer: tall screen and a deep fairing, panniers, an upright rider
    {.style = BikeStyle::Tourer,
     .wheelRadius = 0.32f,
     .frontTyreWidth = 0.13f,
     .rearTyreWidth = 0.18f,
     .seatHeight = 0.84f,
     .seatBack = 0.47f,
     .barHeight = 1.0f,
     .barHalfWidth = 0.35f,
     .barBack = 0.5f,
     .rake = 26,
     .fairing = Fairing::Touring,
     .lamp = HeadLamp::Twin,
     .screenHeight = 0.48f,
     .panniers = true,
     .pegHeight = 0.34f,
     .pegAhead = 0.22f,
     .torsoLean = 10,
     .tuckLean = 10},
    // supermoto: tall and slim, big wheels, a plate lamp, the silencer high under the tail
    {.style = BikeStyle::Supermoto,
     .wheelRadius = 0.34f,
     .frontTyreWidth = 0.1f,
     .rearTyreWidth = 0.13f,
     .seatHeight = 0.93f,
     .seatBack = 0.4f,
     .barHeight = 1.1f,
     .barHalfWidth = 0.41f,
     .barBack = 0.44f,
     .rake = 27,
     .fairing = Fairing::None,
     .lamp = HeadLamp::Plate,
     .screenHeight = 0,
     .highExhaust = true,
     .pegHeight = 0.4f,
     .pegAhead = 0.14f,
     .torsoLean = 14,
     .tuckLean = 12},
    // hyper: a sharper, lower fairing with winglets and slit lamps, the rider right down
    {.style = BikeStyle::Hyper,
     .rearTyreWidth = 0.2f,
     .seatHeight = 0.83f,
     .barHeight = 0.86f,
     .barHalfWidth = 0.29f,
     .barBack = 0.38f,
     .rake = 23,
     .lamp = HeadLamp::Slim,
     .screenHeight = 0.16f,
     .winglets = true,
     .pegHeight = 0.38f,
     .pegAhead = 0.04f,
     .torsoLean = 48,
     .tuckLean = 20},
};

}  // namespace

BikeShape BikeShape::Of(const BikeLook& look) {
    const size_t index = static_cast<size_t>(look.style);
    BikeShape shape = index < std::size(kStyles) ? kStyles[index] : kStyles[0];
    shape.length = look.length;
    return shape;
}

}  // namespace content
