#pragma once
// Records the design events the game sends, for as long as it lives. The game sends them
// through its analytics front, so one is made in the current world when none exists (kept
// across scene loads, as the splash scene's is).

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/World.h"
#include "game/core/GameEvents.h"
#include "game/services/AnalyticsManager.h"

namespace game {

class SentDesignEvents {
  public:
    SentDesignEvents() {
        if (!AnalyticsManager::Instance())
            engine::World::Current().CreateObject("Analytics").AddComponent<AnalyticsManager>();
        GameEvents::Raised().Add(this, [this](std::string_view name, GameEvents::Fields fields) {
            if (name != "design_event") return;
            for (const EventField& f : fields)
                if (const auto* text = std::get_if<std::string_view>(&f.value))
                    if (f.key == "event") sent.emplace_back(*text);
        });
    }
    ~SentDesignEvents() { GameEvents::Raised().Remove(this); }
    SentDesignEvents(const SentDesignEvents&) = delete;
    SentDesignEvents& operator=(const SentDesignEvents&) = delete;

    std::vector<std::string> sent;
};

}  // namespace game
