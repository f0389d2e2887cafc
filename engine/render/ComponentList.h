#pragma once
// The enabled components of one kind, across worlds, kept by the components themselves as they
// are enabled and disabled, so the drawing pass visits only what is switched on. Removal swaps
// the last entry into the gap (order is not kept) when `keepOrder` is false.

#include <cstddef>
#include <vector>

namespace engine {

template <typename T>
class ComponentList {
public:
    explicit ComponentList(bool keepOrder) : keepOrder(keepOrder) {}

    void Add(T* item) {
        for (T* t : items)
            if (t == item) return;
        items.push_back(item);
    }
    void Remove(T* item) {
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
