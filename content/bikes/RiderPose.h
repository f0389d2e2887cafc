#pragma once
// Poses the rider on the bike every frame, after all movement: the upper body hangs into the
// bike's lean a little further than the bike itself and folds down over the tank as the speed
// nears the top speed (the tuck); the head stays nearer level and looks ahead; each arm bends at
// the elbow so that the glove stays on its grip however the body moves and the bars turn.
//
// The rider object sits at the bike's origin; the torso turns about the hips, the head is the
// torso's child, and the four arm segments are the rider's children, placed here.

#include <array>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {
class BikeController;
}

namespace content {

class RiderPose : public engine::Component {
  public:
    enum Side { Left = 0, Right = 1 };

    // ---- authored ----
    engine::Ref<game::BikeController> bike;
    engine::Ref<engine::SceneObject> torso;  ///< at the hips; its +y runs up the spine
    engine::Ref<engine::SceneObject> head;   ///< the torso's child
    std::array<engine::Ref<engine::SceneObject>, 2> upperArms;  ///< +z from shoulder to elbow
    std::array<engine::Ref<engine::SceneObject>, 2> forearms;   ///< +z from elbow to wrist
    std::array<engine::Ref<engine::SceneObject>, 2> grips;      ///< on the handlebar
    float torsoLean = 40;                    ///< degrees forward of upright at a standstill
    float tuckLean = 18;                     ///< degrees more at full tuck
    float leanShare = 0.35f;                 ///< the body's own lean as a share of the bike's
    float tuckRate = 2.5f;                   ///< 1/s, how fast the tuck follows the speed
    glm::vec3 shoulder{0.19f, 0.47f, 0.0f};  ///< right shoulder in the torso's space, m
    float upperArmLength = 0.31f;            ///< m
    float forearmLength = 0.29f;             ///< m, elbow to the middle of the grip
    /// The seat view's mount, the rider's child: carried along with the torso as it tucks and
    /// leans, its own turn left as it was made, so that a tuck lowers the view without tipping it.
    engine::Ref<engine::SceneObject> seatEye;
    glm::vec3 seatEyeOnTorso{0.0f};  ///< where the mount sits in the torso's space, m

    /// How far down the rider is folded, 0 upright to 1 full tuck.
    float Tuck() const { return tuck; }
    /// The tuck the speed asks for: none below 45 % of the top speed, full from 90 %.
    static float TuckFor(float speed, float maxSpeed);
    /// Where an elbow goes between `shoulder` and `hand`, with the arm segments' lengths, bent
    /// toward `pole`. A hand out of reach gets a straight arm pointing at it.
    static glm::vec3 Elbow(const glm::vec3& shoulder, const glm::vec3& hand, float upper,
                           float fore, const glm::vec3& pole);

    void OnAfterFrame() override;
    /// Places everything for the bike's current state and the given tuck.
    void Apply(float tuckAmount);

  private:
    void PlaceArm(Side side);

    float tuck = 0;
};

}  // namespace content
