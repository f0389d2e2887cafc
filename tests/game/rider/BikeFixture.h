#pragma once
// One bike on an empty road in a headless world, with the pedals and steering set directly.

#include <gtest/gtest.h>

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

    /// Power 50, handling 50, braking 50; four driving gears; started at the road's centre.
    BikeController& MakeBike(PlayerBike record = Record()) {
        engine::SceneObject& o = h.GetWorld().CreateObject("Bike");
        o.SetActive(false);  // authored first, created when switched on, as a template would be
        o.AddComponent<PlayerBikeProperties>(record);
        BikeController& b = o.AddComponent<BikeController>();
        b.GearRatio = {0, 0, 9.0f, 7.0f, 5.5f, 4.5f};
        o.SetActive(true);
        bike = &b;
        h.StepFrames(1);
        return b;
    }

    static PlayerBike Record() {
        PlayerBike r;
        r.powerBase = 50;
        r.handlingBase = 50;
        r.brakingBase = 50;
        return r;
    }

    void Pedals(bool gas, bool brake) {
        MobileInputHandler::gasPressed = gas;
        MobileInputHandler::brakePressed = brake;
    }
    void Steer(float h) { MobileInputHandler::horizontalInput = h; }
    void PlaceAt(float x) {
        bike->GetTransform().SetPosition({x, 0, bike->GetPosZ()});
        bike->lastLocalPos = bike->GetTransform().LocalPosition();
    }
    float Dt() const { return h.FrameStep(); }
    /// Puts the game's sound manager in the world, so the bike's cues are heard.
    void HearCues() {
        content::SoundManagerSetup::Build(h.GetWorld());
        h.StepFrames(1);
    }

    engine::Harness h;
    BikeController* bike = nullptr;
};

}  // namespace game
