#pragma once
// One bike on an empty road in a headless world, with the pedals and steering set directly.
// The bike is brought into a state the way a rider would bring it there: made where the spawn
// would put it, ridden up to a speed, steered to a place, ridden until its wheelie is charged.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "content/audio/SoundManagerSetup.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/rider/BikeController.h"
#include "game/rider/MobileInputHandler.h"
#include "game/rider/PlayerBikeProperties.h"

namespace game {

class BikeFixture : public ::testing::Test {
  protected:
    explicit BikeFixture(float frameStep = 1.0f / 60) : h({.frameStep = frameStep}) {}

    /// Power 50, handling 50, braking 50.
    static PlayerBike Record() {
        PlayerBike r;
        r.powerBase = 50;
        r.handlingBase = 50;
        r.brakingBase = 50;
        return r;
    }
    /// Four driving gears; everything else as a fresh controller has it.
    static BikeSettings Settings() {
        BikeSettings s;
        s.engine.GearRatio = {0, 0, 9.0f, 7.0f, 5.5f, 4.5f};
        return s;
    }
    /// A gearbox long enough for more than 80 m/s, for a bike with a top speed to match.
    static BikeSettings LongGearbox() {
        BikeSettings s;
        s.engine.GearRatio = {0, 0, 9.0f, 7.0f, 5.5f, 4.5f, 3.5f, 3.0f};
        return s;
    }
    /// Power 200: a top speed of 105.6 m/s.
    static PlayerBike FastRecord() {
        PlayerBike r = Record();
        r.powerBase = 200;
        return r;
    }

    /// Makes a bike at x on the road's start line, authored first and created when switched on
    /// as a template would be; it has not had a frame yet.
    BikeController& AddBike(PlayerBike record = Record(), BikeSettings settings = Settings(),
                            float x = 0) {
        engine::SceneObject& o = h.GetWorld().CreateObject("Bike");
        o.SetActive(false);
        o.GetTransform().SetPosition({x, 0, 0});
        o.AddComponent<PlayerBikeProperties>(record);
        BikeController& b = o.AddComponent<BikeController>(std::move(settings));
        o.SetActive(true);
        bike = &b;
        return b;
    }
    /// AddBike, then its first frame (which derives its performance).
    BikeController& MakeBike(PlayerBike record = Record(), BikeSettings settings = Settings(),
                             float x = 0) {
        BikeController& b = AddBike(record, std::move(settings), x);
        h.StepFrames(1);
        return b;
    }

    void Pedals(bool gas, bool brake) {
        MobileInputHandler::gasPressed = gas;
        MobileInputHandler::brakePressed = brake;
    }
    void Steer(float horizontal) { MobileInputHandler::horizontalInput = horizontal; }
    float Dt() const { return h.FrameStep(); }
    /// Puts the game's sound manager in the world, so the bike's cues are heard.
    void HearCues() {
        content::SoundManagerSetup::Build(h.GetWorld());
        h.StepFrames(1);
    }

    /// Full throttle, straight on, until the bike goes at `speed` m/s or more; false when it does
    /// not within `seconds`. The gas stays pressed.
    bool RideUpTo(float speed, double seconds = 60) {
        Pedals(true, false);
        Steer(0);
        return h.StepUntil([&] { return bike->GetSpeedMs() >= speed; },
                           static_cast<int>(seconds / Dt()));
    }
    /// Steers with `horizontal` (the pedals as they are) until `done`, then lets go; the most
    /// speed lost in any one frame meanwhile, m/s.
    float SteerUntil(float horizontal, const std::function<bool()>& done, int maxFrames = 600) {
        Steer(horizontal);
        float largestLoss = 0;
        for (int i = 0; i < maxFrames && !done(); ++i) {
            const float before = bike->GetSpeedMs();
            h.StepFrames(1);
            largestLoss = std::max(largestLoss, before - bike->GetSpeedMs());
        }
        EXPECT_TRUE(done()) << "not reached in " << maxFrames << " frames";
        Steer(0);
        return largestLoss;
    }
    /// Rides on until `b`'s wheelie is Charged (20 s from empty).
    void ChargeWheelie(BikeController& b) {
        ASSERT_TRUE(h.StepUntil([&] { return b.GetWheelieState() == WheelingState::Charged; },
                                static_cast<int>(21 / Dt())));
    }
    void ChargeWheelie() { ChargeWheelie(*bike); }
    /// Charges `b`'s wheelie, starts it and rides through the preparation.
    void Lift(BikeController& b) {
        ChargeWheelie(b);
        b.StartWheeling();
        ASSERT_TRUE(h.StepUntil([&] { return b.GetWheelieState() == WheelingState::Wheeling; },
                                static_cast<int>(1 / Dt())));
    }
    void Lift() { Lift(*bike); }

    engine::Harness h;
    BikeController* bike = nullptr;
};

}  // namespace game
