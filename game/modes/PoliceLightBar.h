#pragma once
// The police car's light bar: its red and its blue lamps take turns, each lit for `flashPeriod`
// and strobing twice within it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GlowLight;
}

namespace game {

class PoliceLightBar : public engine::Component {
  public:
    // ---- authored ----
    std::vector<engine::Ref<engine::GlowLight>> redLights;
    std::vector<engine::Ref<engine::GlowLight>> blueLights;
    float flashPeriod = 0.3f;  ///< s each colour is lit
    float litIntensity = 2.5f;

    /// Whether the red side is lit `time` seconds into the pattern (else the blue side is).
    static bool RedPhase(float time, float period);
    /// Whether the lit side's strobe is on (two bursts per period).
    static bool StrobeOn(float time, float period);

    void OnFrame() override;

  private:
    float clock = 0;  // s of game time since the bar started
};

}  // namespace game
