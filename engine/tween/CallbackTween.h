#pragma once
// A tween of no value and no duration: its onComplete is the call. Sequences place these with
// AppendCallback.

#include "engine/tween/Tween.h"

namespace engine {

class CallbackTween : public Tween {
public:
    CallbackTween() = default;

protected:
    void Capture() override {}
    void Apply(double /*local*/, float /*eased*/) override {}
};

}  // namespace engine
