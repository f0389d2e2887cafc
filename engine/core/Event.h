#pragma once
// Static multicast events. Listeners add themselves with a key (usually `this`) and remove
// themselves with the same key; raising an event with no listeners does nothing.

#include "engine/core/Statics.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    /// An event declared as a static member forgets its listeners on Statics::ResetAll.
    Event() {
        resetId = Statics::OnReset([this] { listeners.clear(); });
    }
    ~Event() { Statics::RemoveReset(resetId); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Add(const void* key, Listener listener) { listeners.push_back({key, std::move(listener)}); }

    /// Removes every listener added with this key.
    void Remove(const void* key) {
        for (auto& entry : listeners)
            if (entry.key == key) entry.key = nullptr, entry.listener = nullptr;
        if (raising == 0) Compact();
    }

    bool HasListeners() const {
        for (const auto& entry : listeners)
            if (entry.listener) return true;
        return false;
    }

    /// Calls each listener in the order added. Listeners added while raising are not called
    /// this time; listeners removed while raising are skipped.
    void Raise(Args... args) {
        ++raising;
        const size_t count = listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (!listeners[i].listener) continue;
            auto listener = listeners[i].listener;  // a listener may remove itself
            listener(args...);
        }
        if (--raising == 0) Compact();
    }

private:
    struct Entry {
        const void* key;
        Listener listener;
    };
    void Compact() {
        std::erase_if(listeners, [](const Entry& e) { return !e.listener; });
    }
    std::vector<Entry> listeners;
    int raising = 0;
    uint64_t resetId = 0;
};

}  // namespace engine
