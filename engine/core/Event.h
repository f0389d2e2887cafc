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
        resetId = Statics::OnReset([this] {
            listeners.clear();
            added.clear();
        });
    }
    ~Event() { Statics::RemoveReset(resetId); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Add(const void* key, Listener listener) {
        // while raising, the list being walked must not move: newcomers wait beside it
        (raising ? added : listeners).push_back({key, std::move(listener)});
    }

    /// Removes every listener added with this key.
    void Remove(const void* key) {
        for (auto& entry : listeners)
            if (entry.key == key) entry.removed = true;
        std::erase_if(added, [key](const Entry& e) { return e.key == key; });
        if (raising == 0) Compact();
    }

    bool HasListeners() const {
        for (const auto& entry : listeners)
            if (!entry.removed) return true;
        return !added.empty();
    }

    /// Calls each listener in the order added. Listeners added while raising are not called
    /// this time; listeners removed while raising are skipped. Raising allocates nothing.
    void Raise(Args... args) {
        ++raising;
        for (size_t i = 0; i < listeners.size(); ++i)
            if (!listeners[i].removed) listeners[i].listener(args...);
        if (--raising == 0) Compact();
    }

private:
    struct Entry {
        const void* key;
        Listener listener;
        bool removed = false;  // kept until the raise ends: it may be the one running
    };
    void Compact() {
        std::erase_if(listeners, [](const Entry& e) { return e.removed; });
        for (Entry& e : added) listeners.push_back(std::move(e));
        added.clear();
    }
    std::vector<Entry> listeners;
    std::vector<Entry> added;  // during a raise
    int raising = 0;
    uint64_t resetId = 0;
};

}  // namespace engine
