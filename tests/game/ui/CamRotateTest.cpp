#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "game/ui/CamRotate.h"

namespace game {
namespace {

// A rig and its pivot, with a button-sized interface graphic in the lower left corner.
class CamRotateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::SceneObject& canvas =
            engine::UiFactory::CreateCanvas(h.GetWorld(), "Canvas").GetObject();
        engine::UiFactory::CreateImage(canvas, "Button", "white", glm::vec4(1), {0, 0}, {200, 200},
                                       {100, 100});
        rig = &h.GetWorld().CreateObject("Rig");
        pivot = &h.GetWorld().CreateObject("Pivot");
        turn = &rig->AddComponent<CamRotate>();
        turn->camObj = engine::Ref<engine::SceneObject>(*rig);
        turn->target = engine::Ref<engine::SceneObject>(*pivot);
        turn->TakeInput = true;
        pivot->GetTransform().SetEulerAngles({0, 30, 0});
        h.StepFrames(1);
    }
    float Yaw(const engine::SceneObject& o) const { return o.GetTransform().EulerAngles().y; }
    /// Presses at `from`, then moves to each x in turn, one frame apiece, and lets go.
    void Drag(glm::vec2 from, std::initializer_list<float> xs) {
        h.SetPointer(from, true);
        h.StepFrames(1);
        for (float x : xs) {
            h.SetPointer({x, from.y}, true);
            h.StepFrames(1);
        }
        h.SetPointer({xs.size() ? *(xs.end() - 1) : from.x, from.y}, false);
        h.StepFrames(1);
    }

    engine::Harness h;
    engine::SceneObject* rig = nullptr;
    engine::SceneObject* pivot = nullptr;
    CamRotate* turn = nullptr;
};

TEST_F(CamRotateTest, ADragOverTheViewTurnsThePivotOneDegreePerFivePixels) {
    Drag({600, 400}, {650, 700});
    EXPECT_NEAR(Yaw(*pivot), 30 + 20, 1e-3f);
    // the rig eases after the pivot: part of the way each frame, all of it in the end
    EXPECT_GT(Yaw(*rig), 0.5f);
    EXPECT_LT(Yaw(*rig), 50);
    h.StepSeconds(5);
    EXPECT_NEAR(Yaw(*rig), 50, 0.5f);
}

TEST_F(CamRotateTest, PressesOnTheInterfaceLeaveTheViewAlone) {
    Drag({100, 100}, {150, 500});  // begins on the button, slides off it
    EXPECT_NEAR(Yaw(*pivot), 30, 1e-3f);
    turn->DoNotRotate = true;
    Drag({600, 400}, {700});
    EXPECT_NEAR(Yaw(*pivot), 30, 1e-3f);
}

TEST_F(CamRotateTest, AutoRotationTurnsUntilADragTakesOver) {
    turn->AutoRotate = true;
    turn->autoRotateSpeed = 12;
    h.StepSeconds(1);
    const float turned = Yaw(*pivot) - 30;
    EXPECT_NEAR(turned, 12, 0.5f);
    h.SetPointer({600, 400}, true);
    h.StepFrames(1);
    const float held = Yaw(*pivot);
    h.StepFrames(30);
    EXPECT_NEAR(Yaw(*pivot), held, 1e-3f) << "a held, unmoving drag holds the view";
}

TEST_F(CamRotateTest, SwitchingOffPutsBackTheRotationsOfItsFirstFrame) {
    Drag({600, 400}, {700});
    h.StepSeconds(1);
    ASSERT_GT(Yaw(*rig), 30);
    turn->SetEnabled(false);
    EXPECT_NEAR(Yaw(*pivot), 30, 1e-3f);
    EXPECT_NEAR(Yaw(*rig), 0, 1e-3f);
}

}  // namespace
}  // namespace game
