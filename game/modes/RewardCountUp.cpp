/*
 * Drives a results label upward one frame at a time, as a routine that keeps counting and sounding
 * even without a label.
 */
#include "game/modes/RewardCountUp.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"

namespace game {

engine::Routine RewardCountUp::Count(int targetCoins, engine::Ref<engine::Text> label,
                                     float delay) {
    if (label) label->SetText("0");
    co_await engine::WaitRealSeconds{delay};
    int shown = 0;
    while (shown < targetCoins) {
        // Rounding up moves every frame with elapsed time by a whole coin or more: 300 coins at
        // 1/60 s give 2.5, so 3.
        const float step =
            std::ceil(engine::Time::DeltaTime() * static_cast<float>(targetCoins) * 0.5f);
        shown = std::clamp(shown + static_cast<int>(step), 0, targetCoins);
        if (label) label->SetText(fmt::format("{}", shown));
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayCashCount();
        co_await engine::NextFrame{};
    }
}

}  // namespace game
