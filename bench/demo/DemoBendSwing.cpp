/*
 * Sets both bend sizes from game time each frame; the vertical sine runs at half rate, so at
 * period 16 it repeats every 32 s.
 */
#include "bench/demo/DemoBendSwing.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Time.h"

namespace bench {

void DemoBendSwing::OnFrame() {
    engine::WorldBendController* c = controller.Get();
    if (!c || period <= 0) return;
    const float phase =
        static_cast<float>(engine::Time::GameTime()) * glm::two_pi<float>() / period;
    c->SetHorizontalBendSize(horizontal * std::sin(phase));
    c->SetVerticalBendSize(vertical * std::sin(phase * 0.5f));
}

}  // namespace bench
