#pragma once
// A component kind whose enabled members are listed, across worlds, as they are enabled and
// disabled, so that a pass (drawing, the main camera, the sun) visits only what is switched on:
//
//     class GlowLight : public ListedComponent<GlowLight, ListOrder::Any> { ... };
//
// Each member keeps its place in the list, so joining and leaving cost the same however long
// the list is. ListOrder::Enabling keeps the order in which members were enabled ("the first
// enabled camera"), at the price of renumbering those behind one that leaves; ListOrder::Any
// fills the gap with the last member, for kinds switched on and off often (renderers of pooled
// cars and road patches).

#include <cassert>
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class ListOrder { Enabling, Any };

template <typename T, ListOrder order>
class ListedComponent : public Component {
  public:
    ~ListedComponent() override { Unlist(); }

    /// Every enabled member on an active object, of every world.
    static const std::vector<T*>& Listed() { return Items(); }
    /// The first listed member in `world`, or nullptr.
    static T* FirstIn(const World& world) {
        for (T* t : Items())
            if (&t->GetWorld() == &world) return t;
        return nullptr;
    }

    void OnEnable() final {
        if (listSlot >= 0) return;
        listSlot = static_cast<int>(Items().size());
        Items().push_back(static_cast<T*>(this));
    }
    void OnDisable() final { Unlist(); }

  private:
    // Room for a full traffic pool's members up front: a pooled car switched on for the first
    // time mid-ride joins without growing the list.
    static constexpr size_t kRoom = 4096;
    static std::vector<T*>& Items() {
        static std::vector<T*> items = [] {
            std::vector<T*> made;
            made.reserve(kRoom);
            return made;
        }();
        return items;
    }

    // Only members still alive are touched: a member that leaves from its destructor is no
    // longer a T, so it is never read through the list.
    void Unlist() {
        if (listSlot < 0) return;
        std::vector<T*>& items = Items();
        const size_t slot = static_cast<size_t>(listSlot);
        assert(slot < items.size() && static_cast<ListedComponent*>(items[slot]) == this &&
               "a listed component's slot must hold it");
        listSlot = -1;
        if constexpr (order == ListOrder::Enabling) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(slot));
            for (size_t i = slot; i < items.size(); ++i) items[i]->listSlot = static_cast<int>(i);
        } else {
            if (slot + 1 < items.size()) {
                items[slot] = items.back();
                items[slot]->listSlot = static_cast<int>(slot);
            }
            items.pop_back();
        }
    }

    int listSlot = -1;  // place in Items(), -1 when not in it
};

}  // namespace engine
