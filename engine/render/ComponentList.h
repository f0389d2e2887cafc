#pragma once
// The enabled components of one kind, across worlds, kept by the components themselves as they
// are enabled and disabled, so the drawing pass visits only what is switched on. Removal swaps
// the last entry into the gap (order is not kept) when `keepOrder` is false. A kind that is
// switched on and off often (renderers of pooled cars and road patches) keeps its own slot, so
// adding and removing it costs the same however long the list is.

#include <cstddef>
#include <vector>

namespace engine {

/// A kind declares `static constexpr bool keepsListSlot = true`, an `int componentListSlot = -1`
/// and friendship with ComponentList to be kept by slot.
template <typename T>
concept KeepsListSlot = requires { requires T::keepsListSlot; };

template <typename T>
class ComponentList {
public:
    explicit ComponentList(bool keepOrder) : keepOrder(keepOrder) {}

    void Add(T* item) {
        if constexpr (KeepsListSlot<T>) {
            if (item->componentListSlot >= 0) return;
            item->componentListSlot = static_cast<int>(items.size());
            items.push_back(item);
            return;
        }
        for (T* t : items)
            if (t == item) return;
        items.push_back(item);
    }
    void Remove(T* item) {
        if constexpr (KeepsListSlot<T>) {
            const int slot = item->componentListSlot;
            if (slot < 0) return;
            T* last = items.back();
            items[static_cast<size_t>(slot)] = last;
            last->componentListSlot = slot;
            items.pop_back();
            item->componentListSlot = -1;
            return;
        }
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i] != item) continue;
            if (keepOrder) {
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                items[i] = items.back();
                items.pop_back();
            }
            return;
        }
    }
    const std::vector<T*>& Items() const { return items; }

private:
    std::vector<T*> items;
    bool keepOrder;
};

}  // namespace engine
