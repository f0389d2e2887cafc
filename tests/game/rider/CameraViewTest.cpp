/*
 * Loads the gameplay scene in a harness and checks which of two camera views is active, what each
 * one shows or hides, and how the choice is kept. The fixture listens to the shared GameEvents for
 * view_changed and collects the text it carries, so a test can tell a player's switch from a view
 * restored at load. Ride has to run first, because it loads the scene and sets the pointer that
 * MountPosition reads. The kept choice lives in Prefs and survives a second Ride within a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/core/GameEvents.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/rider/CameraFollow.h"
#include "game/rider/CameraViewSwitch.h"
#include "game/rider/OnboardCamera.h"

namespace game {
namespace {

class CameraViews : public ::testing::Test {
  protected:
    CameraViews() {
        // The fixture's address is the subscription's key, which lets the destructor remove this
        // handler before the captured this goes out of date.
        GameEvents::Raised().Add(this, [this](std::string_view name, GameEvents::Fields fields) {
            if (name != "view_changed") return;
            // Text is copied into owned strings, since a string_view only borrows its characters;
            // fields of other types are skipped.
            for (const EventField& f : fields)
                if (const auto* text = std::get_if<std::string_view>(&f.value))
                    told.emplace_back(*text);
        });
    }
    ~CameraViews() override { GameEvents::Raised().Remove(this); }

    // A run of the gameplay scene, a second into the ride.
    CameraViewSwitch& Ride() {
        EXPECT_TRUE(h.LoadScene(2));
        h.StepSeconds(1);
        // Looked up again on each call, so that views belongs to the scene just loaded.
        views = h.Find<CameraViewSwitch>();
        EXPECT_NE(views, nullptr);
        return *views;
    }
    void PressView() {
        h.PressKey(engine::Key::C);
        h.StepFrames(3);
        h.ReleaseKey(engine::Key::C);
        h.StepFrames(3);
    }
    glm::vec3 RigPosition() const {
        return Krel_GamePlayHandler::Instance()
            ->mainCamera->GetObject()
            .Root()
            .GetTransform()
            .Position();
    }
    glm::vec3 MountPosition(const char* path) const {
        return views->GetObject().FindChild(path)->GetTransform().Position();
    }

    engine::Harness h{{.registerScenes = content::RegisterScenes}};
    CameraViewSwitch* views = nullptr;
    std::vector<std::string> told;
};

TEST_F(CameraViews, TheViewKeyCyclesChaseAndSeatAndEachChoiceIsKept) {
    CameraViewSwitch& v = Ride();
    EXPECT_EQ(v.Current(), CameraView::Chase) << "a new player rides behind the bike";
    EXPECT_TRUE(v.GetComponent<CameraFollow>()->Enabled());

    PressView();
    EXPECT_EQ(v.Current(), CameraView::Seat);
    // The fallback of -1 matches neither view, so a key that was never written cannot pass for a
    // stored choice.
    EXPECT_EQ(engine::Prefs::GetInt(CameraViewSwitch::prefKey, -1), 1);
    EXPECT_FALSE(v.GetComponent<CameraFollow>()->Enabled());
    EXPECT_TRUE(v.GetComponent<OnboardCamera>()->Enabled());
    EXPECT_LT(glm::distance(RigPosition(), MountPosition("Rider/SeatEye")), 1e-3f)
        << "the view is at the rider's eyes";
    EXPECT_FALSE(v.GetObject().FindChild("Rider/Torso")->ActiveInHierarchy())
        << "no helmet in front of the eyes";
    EXPECT_TRUE(v.GetObject().FindChild("Dashboard")->ActiveInHierarchy());
    EXPECT_LT(Krel_GamePlayHandler::Instance()->mainCamera->nearClipPlane, 0.1f)
        << "the bars and instruments are close";

    // a held key changes the view once
    h.PressKey(engine::Key::C);
    // A switch that fired on every frame would toggle 30 times, an even number, and end on Seat
    // again.
    h.StepFrames(30);
    h.ReleaseKey(engine::Key::C);
    h.StepFrames(2);
    EXPECT_EQ(v.Current(), CameraView::Chase);
    EXPECT_EQ(engine::Prefs::GetInt(CameraViewSwitch::prefKey, -1), 0);
    EXPECT_TRUE(v.GetObject().FindChild("Rider/Torso")->ActiveInHierarchy());
    EXPECT_FALSE(v.GetObject().FindChild("Dashboard")->ActiveInHierarchy())
        << "nobody reads the instruments from behind the bike";
    EXPECT_FLOAT_EQ(Krel_GamePlayHandler::Instance()->mainCamera->nearClipPlane, 0.3f);
    EXPECT_EQ(told, (std::vector<std::string>{"seat", "chase"}));
}

TEST_F(CameraViews, TheNextRunStartsInTheKeptView) {
    Ride();
    PressView();
    ASSERT_EQ(views->Current(), CameraView::Seat);
    CameraViewSwitch& next = Ride();
    EXPECT_EQ(next.Current(), CameraView::Seat);
    EXPECT_LT(glm::distance(RigPosition(), MountPosition("Rider/SeatEye")), 1e-3f);
    // The single entry comes from PressView; the second load added none.
    EXPECT_TRUE(told.size() == 1) << "starting in the kept view is no change of the player's";
}

TEST_F(CameraViews, AStoredValueThatIsNoViewRidesTheChaseView) {
    // Chase is stored as 0 and Seat as 1, so 2 is the first value past the range, with 7 further
    // above and -3 below.
    for (int stored : {2, 7, -3}) {
        engine::Prefs::SetInt(CameraViewSwitch::prefKey, stored);
        EXPECT_EQ(Ride().Current(), CameraView::Chase) << stored;
    }
}

}  // namespace
}  // namespace game
