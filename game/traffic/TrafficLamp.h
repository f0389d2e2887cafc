#pragma once
// One glowing lamp of a traffic car (head, brake or indicator light): a colour and a brightness
// that the car sets every frame and the drawing shows as a glow.

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace game {

class TrafficLamp : public engine::Component {
  public:
    // ---- authored ----
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  ///< linear RGBA

    // ---- running ----
    float brightness = 0;  ///< 0 dark to 1 full, set by the car
};

}  // namespace game
