#pragma once
// A tween of one value of type T (float, glm::vec2, glm::vec3, glm::vec4) read and written
// through a getter and a setter, so that any property of any object can be animated.

#include <functional>
#include <utility>

#include "engine/tween/Tween.h"

namespace engine {

template <typename T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter getter, Setter setter, const T& end)
        : getter(std::move(getter)), setter(std::move(setter)), end(end) {}

    const T& StartValue() const { return start; }
    const T& EndValue() const { return end; }

protected:
    void Capture() override { start = getter(); }
    void Apply(double /*local*/, float eased) override {
        // Weighted so that 0 gives the start and 1 the end value bit for bit.
        setter(start * (1.0f - eased) + end * eased);
    }

private:
    Getter getter;
    Setter setter;
    T start{};
    T end;
};

}  // namespace engine
