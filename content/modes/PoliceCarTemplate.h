#pragma once
// The police car of a pursuit run: a white saloon with a dark belt line and a roof light bar
// whose red and blue lamps take turns, its own drive down the road centre (PoliceCarMotion) and
// a volume tagged "PoliceCar" across the lanes and behind the car that starts the chase when the
// rider rides into it.

#include <glm/vec3.hpp>

#include "engine/core/Template.h"

namespace content {

class PoliceCarTemplate {
  public:
    static constexpr glm::vec3 bodySize{1.85f, 1.5f, 4.7f};  ///< m: width, height, length
    /// m: the chase volume spans the four lanes and reaches from a little past the front bumper
    /// far back, so a chase starts with the police car still in view ahead of the rider.
    static constexpr glm::vec3 volumeSize{14.0f, 3.0f, 20.0f};
    static constexpr float volumeAheadOfCentre = 2.5f;  ///< m the volume reaches ahead

    /// The template, named "PoliceCar"; its meshes are built once and shared.
    static engine::Template Build();
};

}  // namespace content
