#pragma once
// A single stream of the run's notable moments (a crash, an edge hit, a stall, a toast) for
// whoever watches the game from outside: the scenario runner's trace, a replay check, a debug
// overlay. Sound cues have their own stream, SoundManager::OnCue. Raising costs nothing when
// nobody listens; fields live on the caller's stack.
//
//   GameEvents::Raise("traffic_hit", {{"location", "Left"}});

#include <initializer_list>
#include <span>
#include <string_view>
#include <variant>

#include "engine/core/Event.h"

namespace game {

struct EventField {
    std::string_view key;
    std::variant<double, std::string_view> value;
    EventField(std::string_view k, double v) : key(k), value(v) {}
    EventField(std::string_view k, int v) : key(k), value(static_cast<double>(v)) {}
    EventField(std::string_view k, std::string_view v) : key(k), value(v) {}
    EventField(std::string_view k, const char* v) : key(k), value(std::string_view(v)) {}
};

class GameEvents {
  public:
    using Fields = std::span<const EventField>;
    /// Listeners get the event's name and its fields, valid only during the call.
    static engine::Event<std::string_view, Fields>& Raised();
    static void Raise(std::string_view name, std::initializer_list<EventField> fields = {});
};

}  // namespace game
