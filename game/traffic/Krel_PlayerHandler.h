#pragma once
// Sits on the rider and keeps the run's tallies: distance, a running score, time at high speed
// and on the oncoming side, and near misses with their combo. A near miss is seen with two short
// side rays: while a car is beside the rider the ray names it, and when the ray comes free again
// a near miss counts, if the rider is fast enough. A third ray behind the rider removes a car that
// is about to run into it. What a near miss pays depends on the mode.

#include <array>
#include <glm/vec3.hpp>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/traffic/Side.h"

namespace engine {
class AudioSource;
}

namespace game {

class Krel_PlayerHandler : public engine::Component {
  public:
    /// Every near miss: (this handler, the points shown, the side).
    inline static engine::Event<Krel_PlayerHandler&, float, Side> OnNearMiss;
    /// A near miss in career mode.
    inline static engine::Event<> careerModeNearMiss;
    /// A near miss in police pursuit mode.
    inline static engine::Event<> onNearMissCoins;

    static constexpr float sideRayLength = 2.0f;  ///< m
    static constexpr float backRayLength = 5.0f;  ///< m

    // ---- authored ----
    /// Where the rays start; the rider's own origin when unset.
    engine::Ref<engine::SceneObject> COM;
    /// The clip of the rider's "Horn" source.
    engine::ClipPtr hornClip;

    // ---- running ----
    bool crashed = false;
    float score = 0;
    int combo = 0;
    int maxCombo = 0;
    float speed = 0;     ///< m/s
    float distance = 0;  ///< thousands of metres
    float highSpeedCurrent = 0;
    float highSpeedTotal = 0;
    float opposideDirectionCurrent = 0;
    float opposideDirectionTotal = 0;
    int nearMisses = 0;
    float comboTime = 0;
    glm::vec3 previousPosition{0.0f};
    bool hasTrafficCarLeft = false;
    std::string currentTrafficCarNameLeft;
    bool hasTrafficCarRight = false;
    std::string currentTrafficCarNameRight;
    float endlessScore = 0;
    /// The rider's "Horn" source: 3D from 10 to 100 m, looping, made when the handler is
    /// enabled and never started by it.
    engine::Ref<engine::AudioSource> hornSource;

    /// Ends the run's tallying and hands the four payouts to the flow controller.
    void GameOver();
    void SetCrashed(bool value) {
        if (value) GameOver();
    }

    // ---- lifecycle ----
    void OnEnable() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

  private:
    bool Counting() const;
    void SideRay(const glm::vec3& origin, const glm::vec3& direction, bool& has, std::string& name,
                 Side side, bool horn);
    void RegisterNearMiss(Side side);
    void BackRay(const glm::vec3& origin, const glm::vec3& direction);
};

}  // namespace game
