/*
 * Sets both bend sizes from game time each frame, the vertical at half rate; without a controller
 * or a positive period it leaves them alone.
 */
#include "content/DemoBendSwing.h"

#include "engine/core/Time.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace content {

void DemoBendSwing::OnFrame() {
    engine::WorldBendController* c = controller.Get();
    if (!c || period <= 0) return;
    const float phase = static_cast<float>(engine::Time::GameTime()) * glm::two_pi<float>() / period;
    c->SetHorizontalBendSize(horizontal * std::sin(phase));
    c->SetVerticalBendSize(vertical * std::sin(phase * 0.5f));
}

}  // namespace content
