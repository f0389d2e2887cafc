#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Easing.h"

using engine::Ease;
using engine::Easing;

namespace {

std::string Name(Ease e) {
    return std::string(Easing::Name(e));
}

// The in, out and in-out members of each family, for the identities that tie them together.
struct Family {
    Ease in, out, inOut;
};
const Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

}  // namespace

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    ASSERT_EQ(Easing::All().size(), 31u);
    for (Ease e : Easing::All()) {
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f) << Name(e);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f) << Name(e);
        // Outside the range the ends hold, so an overshooting clock cannot overshoot the value.
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f) << Name(e);
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f) << Name(e);
        // The formula itself meets the pinned ends: no jump just inside them (the circular
        // curves are steepest there, hence the small step).
        EXPECT_NEAR(Easing::Evaluate(e, 1e-5f), 0.0f, 0.01f) << Name(e);
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f - 1e-5f), 1.0f, 0.01f) << Name(e);
    }
}

TEST(Easing, OutMirrorsInAndInOutIsPointSymmetric) {
    for (const Family& f : kFamilies) {
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            EXPECT_NEAR(Easing::Evaluate(f.out, t), 1.0f - Easing::Evaluate(f.in, 1.0f - t), 1e-4f)
                << Name(f.out) << " at " << t;
            EXPECT_NEAR(Easing::Evaluate(f.inOut, t), 1.0f - Easing::Evaluate(f.inOut, 1.0f - t),
                        1e-4f)
                << Name(f.inOut) << " at " << t;
        }
        EXPECT_NEAR(Easing::Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f) << Name(f.inOut);
    }
}

TEST(Easing, KnownValuesAtTheMiddle) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::InBack, 0.5f, -0.0876975f},  // dips below the start before it leaves
        {Ease::OutBack, 0.5f, 1.0876975f},  // and overshoots the end on the way out
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // the first touch of the ground
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << Name(c.ease);
}

TEST(Easing, NamesRoundTrip) {
    for (Ease e : Easing::All()) EXPECT_EQ(Easing::FromName(Easing::Name(e)), e) << Name(e);
    EXPECT_EQ(Easing::Name(Ease::InOutBounce), "InOutBounce");
    EXPECT_FALSE(Easing::FromName("inoutbounce").has_value());
    EXPECT_FALSE(Easing::FromName("").has_value());
}
