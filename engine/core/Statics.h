#pragma once
// Process-wide static state (run state, input outputs, cross-scene flags, service instances,
// static events) registers a reset here, so the harness can start every test from a clean process.

#include <functional>

namespace engine {

class Statics {
public:
    /// Adds a reset that ResetAll runs; call from a static initialiser or a constructor.
    static void OnReset(std::function<void()> reset);
    /// Runs every registered reset, in registration order.
    static void ResetAll();
};

/// A process-wide value that returns to its initial value on Statics::ResetAll.
template <typename T>
class StaticValue {
public:
    explicit StaticValue(T initial = T{}) : value(initial), initialValue(initial) {
        Statics::OnReset([this] { value = initialValue; });
    }
    T& operator*() { return value; }
    const T& operator*() const { return value; }
    T* operator->() { return &value; }
    StaticValue& operator=(const T& v) {
        value = v;
        return *this;
    }
    operator const T&() const { return value; }

private:
    T value;
    T initialValue;
};

}  // namespace engine
