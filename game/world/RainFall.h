#pragma once
// Rain: drops that fall through a box of air kept around the camera. The drops hold still in the
// world but for their fall and the wind, so as the rider moves they stream past; a drop that
// leaves the box (under the road, behind the camera, out to a side) comes back in at the far side.
// Each drop is drawn as a thin streak along its way relative to the camera, so a fast ride slants
// the rain towards the rider. The streaks are one mesh, rewritten every frame without allocating,
// on the MeshRenderer of this object (which should sit at the world's origin, unrotated).

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Mesh;
}

namespace game {

class RainFall : public engine::Component {
  public:
    // ---- authored ----
    engine::Ref<engine::SceneObject> follow;  ///< the camera the rain surrounds
    int dropCount = 360;
    glm::vec3 extent{26.0f, 12.0f, 48.0f};  ///< m, the box's full size across, up and along
    glm::vec3 offset{0.0f, 3.0f, 18.0f};    ///< m, the box's centre from the camera
    float fallSpeed = 11;                   ///< m/s down
    float wind = 1.2f;                      ///< m/s to the right
    float streakSeconds = 0.04f;  ///< a streak is the way its drop moves past in this long
    float streakWidth = 0.02f;    ///< m
    glm::vec4 color{0.55f, 0.6f, 0.7f, 1.0f};  ///< added light of a streak's head

    /// Where every drop is, in world space.
    const std::vector<glm::vec3>& Drops() const { return drops; }
    /// The box's centre this frame.
    glm::vec3 BoxCenter() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

  private:
    void Scatter();
    void Fall(float dt);
    void WriteStreaks(const glm::vec3& cameraVelocity);
    glm::vec3 Wrap(glm::vec3 p, const glm::vec3& center) const;

    std::vector<glm::vec3> drops;
    std::vector<glm::vec3> streaks;  // the vertex buffer the mesh does not hold
    std::shared_ptr<engine::Mesh> mesh;
    glm::vec3 lastCamera{0.0f};
};

}  // namespace game
