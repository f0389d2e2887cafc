#pragma once
// Base of the drawn interface elements (Text, Image): a colour with alpha and whether the pointer
// can hit it. A graphic is drawn and hit inside the RectTransform of its object; without one it
// is neither (UiFactory makes both together).

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
  public:
    // ---- Authored ----
    bool raycastTarget = true;  ///< the pointer hit test sees this graphic

    /// Colour and alpha, each 0..1.
    glm::vec4 Color() const { return color; }
    void SetColor(const glm::vec4& value) { color = value; }
    float Alpha() const { return color.w; }
    /// Keeps red, green and blue.
    void SetAlpha(float value) { color.w = value; }

    /// A multiplier set by a Button on this graphic for its hover/press/disabled look.
    glm::vec4 StateTint() const { return stateTint; }
    void SetStateTint(const glm::vec4& tint) { stateTint = tint; }

    /// The colour as drawn: colour times state tint, alpha times the canvas groups above.
    glm::vec4 DrawColor() const;
    /// The RectTransform of the graphic's object, or nullptr when it has none.
    RectTransform* Rect() const;

  private:
    mutable Ref<RectTransform> rect;  // looked up once
    glm::vec4 color{1.0f};
    glm::vec4 stateTint{1.0f};
};

}  // namespace engine
