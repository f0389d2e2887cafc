/*
 * Maps an animation's progress t to eased progress and converts between Ease values and their
 * names. Evaluate() pins both ends and passes only values strictly between 0 and 1 to Curve(), and
 * the formulas rely on that range. The integer value of an Ease is also its index in kNames and
 * All(), so a new ease needs its name at the matching place, a case in Curve() and a larger
 * kCount.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// With this value InBack dips to about -0.1 near t = 0.42 before it rises, and OutBack mirrors
// that with a peak of about 1.1 near t = 0.58.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

// The in-out form shared by the polynomial curves: the in curve over the first half, its mirror
// over the second.
float InOutPower(float t, int n) {
    // With n = 2, t = 0.25 gives 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875. Both forms give
    // 0.5 in the middle, so the switch makes no jump.
    return t < 0.5f ? Power(2.0f * t, n) / 2.0f : 1.0f - Power(-2.0f * t + 2.0f, n) / 2.0f;
}

// Four parabolas joined where the value touches 1, at t = 1/d1, 2/d1 and 2.5/d1. They meet there
// because n1 is d1 squared, so the two must change together. The added constants are the low
// points of the later arcs: t = 0.5 falls in the second, is shifted to about -0.045 and gives
// 0.765625.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

float InElastic(float t) {
    constexpr float c4 = 2.0f * kPi / 3.0f;
    // The phase is chosen for the end: at t = 1 the angle is -0.75 * c4, or -pi/2, so the negated
    // sine gives exactly the target, 1.
    return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
}

float OutElastic(float t) {
    constexpr float c4 = 2.0f * kPi / 3.0f;
    // Equals 1 - InElastic(1 - t). At t = 0.15 the sine is 1 and the result about 1.35, so callers
    // must cope with values beyond the target.
    return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
}

float InOutElastic(float t) {
    constexpr float c5 = 2.0f * kPi / 4.5f;
    // At t = 0.5 the angle is -pi/2 and s is -1, so both branches give 0.5 and join without a
    // jump.
    const float s = std::sin((20.0f * t - 11.125f) * c5);
    return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) / 2.0f
                    : (std::exp2(-20.0f * t + 10.0f) * s) / 2.0f + 1.0f;
}

float InOutBack(float t) {
    constexpr float c = kBackInOut;
    return t < 0.5f
               ? (Power(2.0f * t, 2) * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
               : (Power(2.0f * t - 2.0f, 2) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) / 2.0f;
}

float Curve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return Power(t, 2);
        case Ease::OutQuad:
            return 1.0f - Power(1.0f - t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return Power(t, 3);
        case Ease::OutCubic:
            return 1.0f - Power(1.0f - t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return Power(t, 4);
        case Ease::OutQuart:
            return 1.0f - Power(1.0f - t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return Power(t, 5);
        case Ease::OutQuint:
            return 1.0f - Power(1.0f - t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            // The root needs t no greater than 1, which Evaluate() ensures; beyond that the result
            // would be NaN.
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - Power(t - 1.0f, 2));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - Power(2.0f * t, 2))) / 2.0f
                            : (std::sqrt(1.0f - Power(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOutElastic(t);
        case Ease::InBack:
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1.0f + (kBack + 1.0f) * Power(t - 1.0f, 3) + kBack * Power(t - 1.0f, 2);
        case Ease::InOutBack:
            return InOutBack(t);
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half is a bounce at double speed and half height: t = 0.25 gives (1 -
            // OutBounce(0.5)) / 2, about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached when ease matches no case, such as an out-of-range integer cast to Ease; progress is
    // then linear, in step with Name().
    return t;
}

// clang-format off
constexpr std::string_view kNames[Easing::kCount] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
};
// clang-format on

}  // namespace

const std::array<Ease, Easing::kCount>& Easing::All() {
    // Filled by casting indexes, so the enumerators must run from 0 to kCount - 1 without gaps.
    static const std::array<Ease, kCount> all = [] {
        std::array<Ease, kCount> a{};
        for (int i = 0; i < kCount; ++i) a[i] = static_cast<Ease>(i);
        return a;
    }();
    return all;
}

float Easing::Evaluate(Ease ease, float t) {
    // The ends are pinned so that an animation lands exactly on its values whatever rounding the
    // curve's formula has there (the exponential and elastic curves only approach them).
    if (!(t > 0.0f)) return 0.0f;
    // NaN has already been turned into 0 by the negated test above, so it never reaches Curve().
    if (t >= 1.0f) return 1.0f;
    return Curve(ease, t);
}

std::string_view Easing::Name(Ease ease) {
    const int i = static_cast<int>(ease);
    return i >= 0 && i < kCount ? kNames[i] : std::string_view("Linear");
}

// The match is exact, so "inquad" finds nothing. Unlike Name(), an unknown value yields no
// default; the caller decides.
std::optional<Ease> Easing::FromName(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace engine
