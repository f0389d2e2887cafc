/*
 * Turns an accumulated clock into lamp brightness: the number of whole periods picks the colour,
 * and the position inside the period picks the strobe state.
 */
#include "game/modes/PoliceLightBar.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/GlowLight.h"

namespace game {

bool PoliceLightBar::RedPhase(float time, float period) {
    return static_cast<long>(std::floor(time / period)) % 2 == 0;
}

bool PoliceLightBar::StrobeOn(float time, float period) {
    // four quarters per period: on, off, on, off
    const float inPeriod = std::fmod(time, period) / period;
    // With a 0.3 s period, 0.4 s lies a third into the second period, which is quarter 1, so the
    // blue side is dark.
    return static_cast<int>(inPeriod * 4) % 2 == 0;
}

void PoliceLightBar::OnFrame() {
    clock += engine::Time::DeltaTime();
    const bool red = RedPhase(clock, flashPeriod);
    const float lit = StrobeOn(clock, flashPeriod) ? litIntensity : 0.0f;
    for (auto& lamp : redLights)
        if (lamp) lamp->SetIntensity(red ? lit : 0.0f);
    for (auto& lamp : blueLights)
        if (lamp) lamp->SetIntensity(red ? 0.0f : lit);
}

}  // namespace game
