/*
 * Drives the gameplay scene with a virtual SDL joystick to check steering, the pause when the
 * device disappears, and mappings read from a file. Input travels from the virtual device through
 * SDL's events into the harness's input, and from there to the bike. The controller backend is
 * opened before a device is attached, and a change to the device shows only after Frames has
 * pumped and stepped.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/Scenes.h"
#include "engine/backends/sdl_gl/SdlControllers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "game/core/GameConstants.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"
#include "game/rider/MobileInputHandler.h"
#include "game/ui/SettingsManager.h"

namespace {

// A controller made by SDL itself (a virtual joystick, as a driver would present one) plugged
// into the gameplay scene on an empty road, past the countdown; SDL's events are handed to the
// harness's input every frame as the window does.
class VirtualController : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.LoadScene(2));
        if (engine::SceneObject* traffic = h.FindObject("Traffic Pooling"))
            traffic->SetActive(false);
        h.StepSeconds(4.5);
        bike = game::Krel_GamePlayHandler::Instance()->bikeController.Get();
        ASSERT_NE(bike, nullptr);
        settings = game::SettingsManager::Instance();
        ASSERT_NE(settings, nullptr);
    }
    // The joystick is closed before its device is detached. The checks cover a test that has
    // already pulled the device or failed before plugging it in.
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        pads.Close();
    }
    /// A controller SDL maps by itself, or (`known` false) a joystick it knows no mapping for.
    bool Plug(bool known = true) {
        // Offers every axis and button of SDL's controller layout and no hats. If opening fails
        // after the attach, device stays set, so TearDown still detaches it.
        device = SDL_JoystickAttachVirtual(
            known ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN,
            SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device < 0) return false;
        joystick = SDL_JoystickOpen(device);
        return joystick != nullptr;
    }
    // Clears both handles so that TearDown does not close or detach them a second time.
    void Pull() {
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        SDL_JoystickDetachVirtual(device);
        device = -1;
    }
    // Events are pumped before each step, so the frame that follows already sees them.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            pads.PumpEvents(&h.GetInput());
            h.StepFrames(1);
        }
    }
    float X() const { return bike->GetTransform().Position().x; }
    float Z() const { return bike->GetTransform().Position().z; }

    engine::Harness h{{.registerScenes = content::RegisterScenes}};
    engine::SdlControllers pads;
    game::BikeController* bike = nullptr;
    game::SettingsManager* settings = nullptr;
    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualController, ItsStickSteersTheBikeAndPullingItPausesTheRun) {
    ASSERT_TRUE(pads.Open()) << SDL_GetError();
    ASSERT_TRUE(Plug()) << SDL_GetError();
    Frames(2);
    ASSERT_TRUE(h.GetInput().ControllerConnected(0)) << "plugged in mid-run, it is picked up";

    const float start = X();
    // The axis is a signed 16-bit value, so -32768 is full left. It is held for 30 frames to give
    // the steering input time to pass -0.9.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Frames(30);
    EXPECT_LT(*game::MobileInputHandler::horizontalInput, -0.9f);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    Frames(20);
    EXPECT_LT(X(), start - 0.3f) << "the bike went left";

    Pull();
    Frames(2);
    EXPECT_FALSE(h.GetInput().ControllerConnected(0));
    EXPECT_TRUE(*game::GameConstants::isGamePaused);
    EXPECT_TRUE(settings->IsOpen()) << "the pause panel";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    ASSERT_TRUE(settings->pauseReasonText);
    EXPECT_NE(settings->pauseReasonText->GetText(), "") << "the panel says why the run paused";
    const float held = Z();
    Frames(60);
    // Exact equality is meant: with the time scale at zero the position must not drift at all.
    EXPECT_EQ(Z(), held) << "the bike stands still";

    // The key is held across two frames so that the game sees the press before the release.
    h.PressKey(engine::Key::Escape);
    Frames(2);
    h.ReleaseKey(engine::Key::Escape);
    Frames(40);  // the panel's hide clip, in real time
    EXPECT_FALSE(*game::GameConstants::isGamePaused);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    Frames(30);
    EXPECT_GT(Z(), held) << "the run goes on";
}

TEST_F(VirtualController, AMappingFileMakesAJoystickSdlDoesNotKnowAController) {
    ASSERT_TRUE(pads.Open()) << SDL_GetError();
    ASSERT_TRUE(Plug(false)) << SDL_GetError();
    Frames(2);
    EXPECT_FALSE(h.GetInput().ControllerConnected(0)) << "without a mapping it is left alone";
    // Its GUID with a name and its south button on button 3: a line of gamecontrollerdb.txt,
    // which leaves the GUID's name checksum (its third and fourth bytes) at zero.
    char text[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), text, sizeof text);
    std::string guid = text;
    // Each byte takes two hex digits, so the third and fourth bytes are characters 4 to 7: a GUID
    // starting 0300a1b2 becomes 03000000.
    guid.replace(4, 4, "0000");
    // The device goes and the backend closes first, because the mapping files are handed over when
    // it is opened again.
    Pull();
    pads.Close();
    const std::filesystem::path db = std::filesystem::temp_directory_path() /
                                     ("lanesplit-db-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(db) << "# a comment line is passed over\n"
                      << guid << ",Test Rider Pad,a:b3,leftx:a0,platform:Linux,\n";
    // The second path does not exist, and opening must still succeed with the one mapping from the
    // first.
    ASSERT_TRUE(pads.Open({db, "/nonexistent/gamecontrollerdb.txt"}));
    // The file is deleted before the joystick returns, so the mapping has to be held in memory by
    // now.
    std::filesystem::remove(db);
    EXPECT_EQ(pads.MappingsAdded(), 1);
    // Plugged in as the same unknown type as before, so only the added mapping can make it a
    // controller.
    ASSERT_TRUE(Plug(false));
    Frames(2);
    ASSERT_TRUE(h.GetInput().ControllerConnected(0));
    EXPECT_EQ(pads.NameOf(0), "Test Rider Pad");
    // Raw button 3 is what the mapping line binds to a, the south button.
    SDL_JoystickSetVirtualButton(joystick, 3, SDL_PRESSED);
    Frames(2);
    EXPECT_TRUE(h.GetInput().ControllerHeld(0, engine::ControllerButton::South));
}

}  // namespace
