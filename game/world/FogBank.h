#pragma once
// A bank of fog on the road: while its object is on, the scene's distance fog closes in from the
// weather's distances to the bank's own, and when the object is switched off it opens back out,
// each over fadeSeconds of game time. The fog itself is the renderer's, so it fades the road, the
// scenery and the traffic alike with their distance.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class FogBank : public engine::Component {
  public:
    // ---- authored ----
    float fogStart = 6;        ///< m from the camera, inside the bank
    float fogEnd = 110;        ///< m, everything beyond is fog colour
    float fadeSeconds = 2.5f;  ///< s of game time to close in, and again to open out

    /// How far the bank is in: 0 the weather's own fog, 1 the bank's.
    float Amount() const { return amount; }
    /// The fog's (start, end) in m, `in` (0 to 1) of the way from the weather's to the bank's.
    glm::vec2 Distances(glm::vec2 weather, float in) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void FadeTo(float target);
    void Write() const;

    float amount = 0;
    glm::vec2 clear{0.0f};  ///< the weather's (start, end), read as the bank starts to close in
};

}  // namespace game
