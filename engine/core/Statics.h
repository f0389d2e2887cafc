#pragma once
// Process-wide static state (run state, input outputs, cross-scene flags, service instances,
// static events) registers a reset here, so the harness can start every test from a clean process.

#include <cstdint>
#include <functional>

namespace engine {

class Statics {
public:
    /// Adds a reset that ResetAll runs; call from a static initialiser or a constructor. The id
    /// lets an owner that can die before the process (a member event) withdraw its reset.
    static uint64_t OnReset(std::function<void()> reset);
    static void RemoveReset(uint64_t id);
    /// Runs every registered reset, in registration order.
    static void ResetAll();
};

/// A process-wide value that returns to its initial value on Statics::ResetAll.
template <typename T>
class StaticValue {
public:
    explicit StaticValue(T initial = T{}) : value(initial), initialValue(initial) {
        resetId = Statics::OnReset([this] { value = initialValue; });
    }
    ~StaticValue() { Statics::RemoveReset(resetId); }
    StaticValue(const StaticValue&) = delete;
    StaticValue& operator=(const StaticValue&) = delete;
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
    uint64_t resetId = 0;
};

}  // namespace engine
