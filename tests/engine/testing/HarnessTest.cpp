/*
 * Checks the harness that other engine tests stand on: it resets process-wide state, seeds the
 * random draws, steps fixed frames, loads registered scenes and feeds input. A small component
 * counts what it sees in each frame, and the tests drive the harness and then read those counts or
 * the global clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Lives outside any world, so it shows whether a new harness resets static values.
StaticValue<int> runsStarted{0};

struct Throttle : Component {
    int framesHeld = 0;
    int presses = 0;
    float lateral = 0;
    void OnCreate() override { ++*runsStarted; }
    void OnFrame() override {
        if (Input::GetKey(Key::Up)) ++framesHeld;
        if (Input::GetKeyDown(Key::Up)) ++presses;
        lateral = Input::Acceleration().x;
    }
};

// Scene 0 builds nothing, so loading it shows that the objects of the previous scene are gone.
void RegisterTwoScenes(SceneManager& scenes) {
    scenes.Register(0, "empty", [](World&) {});
    scenes.Register(2, "ride", [](World& w) { w.CreateObject("bike").AddComponent<Throttle>(); });
}

TEST(Harness, EachHarnessStartsFromCleanProcessState) {
    {
        Harness h({.registerScenes = RegisterTwoScenes});
        h.LoadScene(2);
        EXPECT_EQ(*runsStarted, 1);
    }
    Harness h;
    EXPECT_EQ(*runsStarted, 0);
}

TEST(Harness, SameSeedSameDraws) {
    const auto draws = [](uint64_t seed) {
        Harness h({.seed = seed});
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(Random::Range(0, 1000));
        return out;
    };
    EXPECT_EQ(draws(42), draws(42));
    EXPECT_NE(draws(42), draws(43));
}

TEST(Harness, StepsAFixedFrameSoGameAndRealTimeAgree) {
    Harness h({.frameStep = 0.05f});
    h.StepSeconds(1.0);
    // One second in steps of 0.05 s is 20 frames.
    EXPECT_EQ(Time::FrameCount(), 20u);
    EXPECT_NEAR(Time::RealTime(), 1.0, 1e-5);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-5);
    Harness sixty;
    sixty.StepSeconds(1.0);
    EXPECT_EQ(Time::FrameCount(), 60u);
}

TEST(Harness, LoadsScenesFindsComponentsAndFeedsInput) {
    Harness h({.registerScenes = RegisterTwoScenes});
    ASSERT_TRUE(h.LoadScene(2));
    Throttle* bike = h.Find<Throttle>();
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(h.FindObject("bike"), &bike->GetObject());

    h.PressKey(Key::Up);
    h.SetTilt(0.25f);
    h.StepFrames(10);
    // The release and the tap fall between the same two frames, yet the next frame must see a new
    // press: 10 + 1 frames held, 1 + 1 presses.
    h.ReleaseKey(Key::Up);
    h.TapKey(Key::Up);
    h.StepFrames(1);
    EXPECT_EQ(bike->framesHeld, 11);
    EXPECT_EQ(bike->presses, 2);
    EXPECT_EQ(bike->lateral, 0.25f);

    EXPECT_TRUE(h.StepUntil([&] { return Time::FrameCount() >= 30; }));
    // A condition that never holds must end at the limit of 5 and report false instead of stepping
    // for ever.
    EXPECT_FALSE(h.StepUntil([] { return false; }, 5));

    h.LoadScene(0);
    EXPECT_EQ(h.Find<Throttle>(), nullptr);
}

TEST(Harness, UnknownSceneOrObjectIsRefusedWithAReason) {
    Harness h({.registerScenes = RegisterTwoScenes});
    EXPECT_FALSE(h.LoadScene(5));
    EXPECT_FALSE(h.ClickButton("NoSuchButton"));
}

}  // namespace
}  // namespace engine
