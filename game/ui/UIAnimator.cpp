/*
 * Plays an entrance on an interface element by setting start values and then handing the movement
 * to tweens. OnEnable looks up the components the flags ask for and starts DoAnimate, which calls
 * SetStartValues, waits out the delay and calls StartAnimations. The cached references decide what
 * runs: a step whose component is missing is skipped. Callbacks that may fire later hold a Ref to
 * the animator and test it first, since the component may be gone by then.
 */
#include "game/ui/UIAnimator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

using engine::Tweens;

namespace {

template <typename T>
engine::Ref<T> Own(const engine::SceneObject& object) {
    T* c = object.GetComponent<T>();
    return c ? engine::Ref<T>(*c) : engine::Ref<T>();
}

}  // namespace

// Looks the components up afresh on each enable. With isImage or isText off the reference stays
// empty, which switches off the fades and tints that depend on it.
void UIAnimator::OnEnable() {
    engine::SceneObject& me = GetObject();
    _image = isImage ? Own<engine::Image>(me) : engine::Ref<engine::Image>();
    _text = isText ? Own<engine::Text>(me) : engine::Ref<engine::Text>();
    _thisRect = Own<engine::RectTransform>(me);
    if ((MoveInX || MoveInY) && !_thisRect)
        engine::Log::Warning("ui",
                             "UIAnimator on \"{}\" slides, but the object has no "
                             "RectTransform; the slide is left out.",
                             me.Name());
    // A tint with isImage off is no mistake, as it may be meant for the text alone; a fade needs
    // the image in any case.
    if ((DoFade || (DoColorTween && isImage)) && !_image)
        engine::Log::Warning("ui",
                             "UIAnimator on \"{}\" fades or tints an image the object does "
                             "not have; clear isImage or add the Image.",
                             me.Name());
    if (StartOnEnable) StartRoutine(DoAnimate());
    if (Repeating) {
        // RepeatingTime is both the first wait and the interval: with 5, replays begin 5 s and 10
        // s after enabling. This does not depend on StartOnEnable.
        const engine::Ref<UIAnimator> self(this);
        InvokeRepeating("RepeatMethod", RepeatingTime, RepeatingTime, [self] {
            if (self) self->RepeatMethod();
        });
    }
    OnCompleteDisable();
}

// OnEnable schedules everything again, so timers left running here would double up after the next
// enable.
void UIAnimator::OnDisable() {
    StopAllRoutines();
    CancelInvoke();
}

// The start values go in before the wait, so the element does not sit in its final look during the
// delay. The wait is in real time even when IgnoreTimescale is off.
engine::Routine UIAnimator::DoAnimate() {
    SetStartValues();
    co_await engine::WaitRealSeconds{delay};
    StartAnimations();
}

void UIAnimator::RepeatMethod() {
    StartRoutine(DoAnimate());
}

void UIAnimator::SetStartValues() {
    // An axis that does not slide keeps its present position.
    if (_thisRect && (MoveInX || MoveInY)) {
        const glm::vec2 at = _thisRect->AnchoredPosition();
        _thisRect->SetAnchoredPosition({MoveInX ? StartX : at.x, MoveInY ? StartY : at.y});
    }
    if (DoFade && _image) {
        glm::vec4 c = _image->Color();
        c.w = StartAlpha;
        _image->SetColor(c);
    }
    // Comes after the fade's start, so with both set the image begins at StartColor, its alpha
    // included, and not at StartAlpha.
    if (DoColorTween) {
        if (_image) _image->SetColor(StartColor);
        if (_text) _text->SetColor(StartColor);
    }
    if (ScaleXY) GetTransform().SetLocalScale(glm::vec3(StartScale));
}

void UIAnimator::StartAnimations() {
    Slide();
    if (DoFade && _image) {
        const engine::Ref<UIAnimator> self(this);
        Tweens::Fade(*_image, 1.0f, time * 0.5f)
            .SetEase(AlphaEase)
            .SetRealTime(IgnoreTimescale)
            .OnComplete([self] {
                if (self) self->OnCompleteFade();
            });
    }
    Tint();
    Scale();
}

void UIAnimator::Slide() {
    if (!_thisRect) return;
    engine::RectTransform& rect = *_thisRect;
    if (MoveInX && MoveInY)
        Tweens::MoveAnchored(rect, {EndX, EndY}, time).SetEase(YEasy).SetRealTime(IgnoreTimescale);
    else if (MoveInX)
        Tweens::MoveAnchoredX(rect, EndX, time).SetEase(XEasy).SetRealTime(IgnoreTimescale);
    else if (MoveInY)
        Tweens::MoveAnchoredY(rect, EndY, time).SetEase(YEasy).SetRealTime(IgnoreTimescale);
}

void UIAnimator::Tint() {
    if (!DoColorTween) return;
    if (_image)
        Tweens::Color(*_image, EndColor, DoColorTime)
            .SetEase(ColorEase)
            .SetRealTime(IgnoreTimescale);
    if (_text)
        Tweens::Color(*_text, EndColor, DoColorTime)
            .SetEase(ColorEase)
            .SetRealTime(IgnoreTimescale);
}

// A pop splits ScaleTime in two: with 0.5 it grows for 0.25 s and, when that tween completes,
// shrinks for 0.25 s. It ends at StartScale, so with the default of 0 the element finishes at no
// size.
void UIAnimator::Scale() {
    if (!ScaleXY) return;
    const float duration = PopingEffect ? ScaleTime * 0.5f : ScaleTime;
    engine::TweenHandle grow = Tweens::Scale(GetObject(), EndScale, duration)
                                   .SetEase(ScaleEase)
                                   .SetRealTime(IgnoreTimescale);
    if (!PopingEffect) return;
    const engine::Ref<UIAnimator> self(this);
    grow.OnComplete([self] {
        if (self) self->popingEffect();
    });
}

void UIAnimator::popingEffect() {
    Tweens::Scale(GetObject(), StartScale, ScaleTime * 0.5f).SetRealTime(IgnoreTimescale);
}

// Jumps to the starting end first, wherever the element is, and leaves y alone. The rect is looked
// up in OnEnable, so a call before that does nothing.
void UIAnimator::MoveXInOut(bool status) {
    if (!_thisRect) return;
    engine::RectTransform& rect = *_thisRect;
    rect.SetAnchoredPosition({status ? StartX : EndX, rect.AnchoredPosition().y});
    Tweens::MoveAnchoredX(rect, status ? EndX : StartX, time).SetRealTime(IgnoreTimescale);
}

// The time counts from enabling, not from the end of an animation. With delay 0.5 and time 1 the
// slide ends after 1.5 s, so at normal time scale a DisableAfter of 1 switches DisableObject off
// before that.
void UIAnimator::OnCompleteDisable() {
    if (!DisableOnComplete) return;
    const engine::Ref<UIAnimator> self(this);
    Invoke("DisableThisAfter", DisableAfter, [self] {
        if (self) self->DisableThisAfter();
    });
}

void UIAnimator::DisableThisAfter() {
    if (DisableObject) DisableObject->SetActive(false);
}

}  // namespace game
