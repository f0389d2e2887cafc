#pragma once
// The meshes of one bike model, made in code from its look: the body (frame, engine, tank, seat,
// fairing or lamp by style, forks, swingarm, exhaust, mirrors, fenders, luggage), a wheel for
// each end (tyre, rim and spokes, turned about the local x axis), the handlebar (turned by the
// steering about its local y axis) and the lamp lenses. One vertex-coloured material serves the
// painted parts; the lenses have an unlit one so that they read as lit at night.
//
// Everything is in the bike's space (see BikeShape); the wheel and handlebar meshes are centred
// on their own objects' origins: the axle and BikeShape::BarCentre().

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "content/bikes/BikeShape.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content {

struct BikeMeshSet {
    std::shared_ptr<engine::Mesh> body;
    std::shared_ptr<engine::Mesh> frontWheel;
    std::shared_ptr<engine::Mesh> rearWheel;
    std::shared_ptr<engine::Mesh> handlebar;
    std::shared_ptr<engine::Mesh> lamps;
    std::shared_ptr<engine::Material> paint;  ///< white: the vertex colours carry the paint
    std::shared_ptr<engine::Material> lens;   ///< unlit
    /// Where the headlamp's lens sits, for the headlight's glow.
    glm::vec3 headLampPoint{0.0f};
    /// Where the instruments sit and how their face tilts back toward the rider, degrees.
    glm::vec3 dashPoint{0.0f};
    float dashTilt = 45;
};

class BikeMeshes {
  public:
    static BikeMeshSet Make(const BikeShape& shape, const BikeLook& look, const std::string& name);
    /// The top of the forks, where the steering turns; fairing, lamp and instruments hang here.
    static glm::vec3 SteeringHead(const BikeShape& shape);
};

}  // namespace content
