#pragma once
// A burst of small pictures on the interface that scatter from the emitter and then fly to a
// target element (coins flying to the coin counter). Particles live in a fixed pool made when the
// emitter is created; the painter draws them on top of the emitter's own tree. Runs on real time
// unless told otherwise; it costs nothing per frame when no particle is alive.

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;

enum class EmitterPlayMode { Manual, OnEnable };

struct UiParticle {
    glm::vec2 position{0.0f};  ///< canvas units
    float size = 0;            ///< canvas units
    float alpha = 0;
    bool alive = false;
};

class UiParticleEmitter : public Component {
  public:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- Authored ----
    std::string sprite = "circle";
    glm::vec4 color{1.0f, 0.85f, 0.2f, 1.0f};
    int burstCount = 12;           ///< particles per burst, at most maxParticles
    float size = 36.0f;            ///< canvas units
    float scatterRadius = 140.0f;  ///< canvas units around the emitter
    float scatterTime = 0.35f;     ///< seconds spreading out
    float flyTime = 0.6f;          ///< seconds flying to the target (or fading when none)
    float stagger = 0.04f;         ///< seconds between particles setting off to the target
    Ref<RectTransform> target;     ///< where the particles fly; they fade in place without one
    bool useUnscaledTime = true;
    EmitterPlayMode playMode = EmitterPlayMode::OnEnable;
    static constexpr int maxParticles = 64;

    void SetPlayMode(EmitterPlayMode mode) { playMode = mode; }
    /// Starts a burst (replacing one in flight). Needs an active object.
    void Burst();
    void Stop();
    bool IsPlaying() const { return alive > 0; }
    int AliveCount() const { return alive; }
    const std::vector<UiParticle>& Particles() const { return particles; }

  private:
    struct Flight {
        glm::vec2 start{0.0f}, scatter{0.0f};
        float delay = 0;
    };
    Routine Run();
    bool Step(float t);
    float NextRandom();

    std::vector<UiParticle> particles;
    std::vector<Flight> flights;
    int alive = 0;
    uint32_t seed = 0x9e3779b9u;
    RoutineHandle routine;
};

}  // namespace engine
