#pragma once
// Easing curves: how an animation's progress (0 at the start, 1 at the end of its duration) maps
// to the fraction of the way from the start value to the end value. Every curve gives exactly 0
// at 0 and exactly 1 at 1; back and elastic overshoot in between.

#include <array>
#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

class Easing {
public:
    static constexpr int kCount = static_cast<int>(Ease::InOutBounce) + 1;
    /// Every curve, in declaration order.
    static const std::array<Ease, kCount>& All();

    /// The eased fraction at progress `t`; `t` is clamped to [0, 1].
    static float Evaluate(Ease ease, float t);

    /// "Linear", "InSine", ..., as data assets name them.
    static std::string_view Name(Ease ease);
    static std::optional<Ease> FromName(std::string_view name);
};

}  // namespace engine
