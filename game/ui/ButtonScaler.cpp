/*
 * Keeps the pulse going as a chain of completion callbacks: the growing half starts the shrinking
 * half, whose end calls ButtonScale again.
 */
#include "game/ui/ButtonScaler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void ButtonScaler::OnEnable() {
    engine::Tweens::KillAll();
    const engine::Ref<ButtonScaler> self(this);
    Invoke("ButtonScale", startDelay, [self] {
        if (self) self->ButtonScale();
    });
}

void ButtonScaler::ButtonScale() {
    if (!targetButton) {
        engine::Log::Warning("ui",
                             "ButtonScaler on \"{}\" has no targetButton; nothing pulses. Set "
                             "the element to pulse.",
                             GetObject().Name());
        return;
    }
    const engine::Ref<ButtonScaler> self(this);
    engine::SceneObject& target = *targetButton;
    // The target or this component can go during a half, so the callbacks check before going on;
    // the scales and duration are read afresh as each half starts.
    engine::Tweens::Scale(target, maxScale, scaleSpeed).OnComplete([self] {
        if (!self || !self->targetButton) return;
        engine::Tweens::Scale(*self->targetButton, self->minScale, self->scaleSpeed)
            .OnComplete([self] {
                if (self) self->ButtonScale();
            });
    });
}

}  // namespace game
