#pragma once
// A weak handle to a scene object or component. It reads as empty once its target is destroyed,
// so "if it still exists" is `if (ref)` and a cached reference can never dangle.

#include "engine/core/EngineObject.h"

#include <cassert>
#include <memory>
#include <type_traits>

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target), life(target ? target->Life() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or nullptr once it has been destroyed (or was never set).
    T* Get() const { return life && life->alive ? ptr : nullptr; }
    T* operator->() const {
        T* target = Get();
        assert(target && "Ref used after its target was destroyed; check it first");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        ptr = nullptr;
        life.reset();
    }

    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* ptr = nullptr;
    std::shared_ptr<LifeToken> life;
};

}  // namespace engine
