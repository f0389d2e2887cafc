#pragma once
// An entrance for an interface element, played each time the component is enabled: a slide along
// x and/or y, a fade of its image, a tint of its image and/or text, and a uniform scale (with an
// optional pop: out to EndScale and back to StartScale). The start values are set at once; the
// animations begin `delay` real seconds later, together. It can replay the entrance every
// RepeatingTime seconds and switch another object off a while after being enabled.
//
// Disabling it stops a pending entrance (one still waiting out its delay) and its timed calls;
// animations already running carry on to their ends.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class UIAnimator : public engine::Component {
  public:
    // ---- authored ----
    bool MoveInX = false;                       ///< slide along x
    float StartX = 0;                           ///< anchored x at the start, canvas units
    float EndX = 0;                             ///< anchored x at the end
    engine::Ease XEasy = engine::Ease::Linear;  ///< curve of an x-only slide
    bool MoveInY = false;                       ///< slide along y
    float StartY = 0;
    float EndY = 0;
    engine::Ease YEasy = engine::Ease::Linear;  ///< curve of a y-only or an x-and-y slide
    bool ScaleXY = false;                       ///< animate the uniform scale
    bool PopingEffect = false;  ///< to EndScale in half ScaleTime, back to StartScale in the other
    float StartScale = 0;
    float EndScale = 1;
    engine::Ease ScaleEase = engine::Ease::InOutBounce;  ///< the scale (first half of a pop)
    float ScaleTime = 0.5f;                              ///< s
    bool DoFade = false;   ///< fade the image in; a fade always ends at alpha 1
    float StartAlpha = 0;  ///< the image's alpha at the start
    engine::Ease AlphaEase = engine::Ease::Linear;
    bool isImage = true;        ///< the element has an image to fade or tint
    bool isText = false;        ///< the element has a text to tint
    bool DoColorTween = false;  ///< tint the image and/or the text
    glm::vec4 StartColor{1, 1, 1, 0};
    glm::vec4 EndColor{1, 1, 1, 1};
    float DoColorTime = 1;  ///< s
    engine::Ease ColorEase = engine::Ease::Linear;
    float time = 1;                  ///< s of the slide; the fade takes half of it
    float delay = 0;                 ///< real s from the start values to the animations
    bool IgnoreTimescale = true;     ///< run on real time, also while the game is paused
    bool StartOnEnable = true;       ///< play the entrance each time the component is enabled
    bool Repeating = false;          ///< replay the entrance every RepeatingTime game seconds
    float RepeatingTime = 5;         ///< s of game time
    bool DisableOnComplete = false;  ///< switch DisableObject off DisableAfter s after enabling
    float DisableAfter = 0;          ///< s of game time
    engine::Ref<engine::SceneObject> DisableObject;

    /// The entrance: start values at once, then after `delay` real seconds every animation.
    engine::Routine DoAnimate();
    /// Starts another entrance, alongside any still running.
    void RepeatMethod();
    /// Slides x from StartX to EndX (`status` true) or back from EndX to StartX, over `time`.
    void MoveXInOut(bool status);
    /// The second half of a pop: back to StartScale over half of ScaleTime.
    void popingEffect();
    /// Called when a fade ends; nothing to do.
    void OnCompleteFade() {}
    /// Schedules DisableThisAfter when DisableOnComplete is set.
    void OnCompleteDisable();
    /// Switches DisableObject off.
    void DisableThisAfter();

    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetStartValues();
    void StartAnimations();
    void Slide();
    void Tint();
    void Scale();

    engine::Ref<engine::RectTransform> _thisRect;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Text> _text;
};

}  // namespace game
