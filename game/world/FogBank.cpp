#include "game/world/FogBank.h"

#include <cmath>

#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"

namespace game {

glm::vec2 FogBank::Distances(glm::vec2 weather, float in) const {
    return glm::mix(weather, glm::vec2(fogStart, fogEnd), glm::clamp(in, 0.0f, 1.0f));
}

void FogBank::OnEnable() {
    FadeTo(1);
}

// The fade out runs in the world's tween system, not in a routine of this (now switched off)
// object, so the fog still opens out smoothly.
void FogBank::OnDisable() {
    FadeTo(0);
}

void FogBank::FadeTo(float target) {
    engine::Tweens::Kill(this);
    const float seconds = fadeSeconds * std::abs(target - amount);
    engine::Tweens::To(
        [this] {
            // The weather is applied after its effects are switched on; by the first step of the
            // fade it is in place.
            if (amount <= 0) {
                const auto& s = engine::RenderSettings::Get();
                clear = {s.fogStartDistance, s.fogEndDistance};
            }
            return amount;
        },
        [this](float v) {
            amount = v;
            Write();
        },
        target, seconds)
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(this);
}

void FogBank::Write() const {
    const glm::vec2 d = Distances(clear, amount);
    engine::RenderSettings::SetFogStartDistance(d.x);
    engine::RenderSettings::SetFogEndDistance(d.y);
}

}  // namespace game
