/*
 * Feeds raw device events into an InputSystem and checks what game code then reads through the
 * static Input facade. The usual order is feed, step the world, read: key and pointer changes made
 * between two steps stay invisible until the next one latches them. The first tests follow keys,
 * focus, pointer, touches and controllers through their edges and releases. Later ones check which
 * devices count as used in a frame, and what the facade answers when the world has no input
 * system.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/LogCapture.h"

namespace engine {
namespace {

// A world with an input system, stepped one frame at a time; reads go through the facade, as the
// game's would.
class InputTest : public ::testing::Test {
protected:
    InputTest() { world.AddSubsystem(input); }
    // One step latches what was fed since the last one and ends the edges that the previous frame
    // showed.
    void Frame() { world.Step(1.0f / 60); }

    // The three answers for a key are compared as a whole, so a test that expects a press also
    // fails on a stray release edge.
    struct KeyState {
        bool held, down, up;
        bool operator==(const KeyState&) const = default;
    };
    static KeyState Read(Key key) {
        return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)};
    }

    // Declared before the world, so it is destroyed after it: the world that was given this
    // subsystem is torn down while the system still exists.
    InputSystem input;
    World world;
};

TEST_F(InputTest, KeyEdgesLastOneFrameAndHeldFollowsTheKey) {
    input.SetKey(Key::Up, true);
    Frame();
    EXPECT_EQ(Read(Key::Up), (KeyState{true, true, false}));
    input.SetKey(Key::Up, true);  // an auto-repeat is not a new press
    Frame();
    EXPECT_EQ(Read(Key::Up), (KeyState{true, false, false}));
    input.SetKey(Key::Up, false);
    Frame();
    EXPECT_EQ(Read(Key::Up), (KeyState{false, false, true}));
    Frame();
    EXPECT_EQ(Read(Key::Up), (KeyState{false, false, false}));
    // A key that was never fed stays released, so the events above did not leak into another one.
    EXPECT_EQ(Read(Key::Down), (KeyState{false, false, false}));
}

// Both events arrive before one step, so the held level ends where it began and only the edges
// tell that the tap happened. Code polling GetKey alone would miss it.
TEST_F(InputTest, TapShorterThanAFrameShowsBothEdges) {
    Frame();
    input.SetKey(Key::Space, true);
    input.SetKey(Key::Space, false);
    Frame();
    EXPECT_EQ(Read(Key::Space), (KeyState{false, true, true}));
    Frame();
    EXPECT_EQ(Read(Key::Space), (KeyState{false, false, false}));
}

TEST_F(InputTest, FeedingBetweenStagesIsInvisibleUntilTheNextInputStage) {
    struct Reader : Component {
        std::vector<bool> seen;
        void OnFrame() override { seen.push_back(Input::GetKey(Key::A)); }
    };
    Reader& reader = world.CreateObject("reader").AddComponent<Reader>();
    Frame();
    input.SetKey(Key::A, true);  // between frames, as a backend's event pump would
    EXPECT_FALSE(Input::GetKey(Key::A));
    Frame();
    // One entry per frame: the first step ran before the press, the second latched it before
    // OnFrame ran, so a component sees the key in that same frame and not one later.
    EXPECT_EQ(reader.seen, (std::vector<bool>{false, true}));
}

TEST_F(InputTest, LosingFocusReleasesEverythingOnceAndIgnoresPresses) {
    input.SetKey(Key::W, true);
    input.SetPointerButton(PointerButton::Left, true);
    input.SetControllerConnected(0, true);
    input.SetControllerAxis(0, ControllerAxis::LeftX, -0.5f);
    Frame();
    EXPECT_FALSE(Input::FocusLost());
    input.SetFocused(false);
    input.SetFocused(false);  // told twice, still one loss
    Frame();
    EXPECT_TRUE(Input::FocusLost()) << "the loss shows for one frame";
    // No release was fed for W. The focus loss itself turns the held key into an up edge, so game
    // code waiting for a release still gets one.
    EXPECT_EQ(Read(Key::W), (KeyState{false, false, true}));
    EXPECT_TRUE(Input::GetPointerButtonUp(PointerButton::Left));
    EXPECT_FALSE(Input::GetPointerButton(PointerButton::Left));
    EXPECT_EQ(Input::GetControllerAxis(0, ControllerAxis::LeftX), 0.0f);

    input.SetKey(Key::S, true);  // typed into another window
    Frame();
    EXPECT_EQ(Read(Key::S), (KeyState{false, false, false}));
    EXPECT_FALSE(Input::FocusLost());

    // Focus has to return before the press is fed. The expected down edge also shows that the
    // earlier press of S was dropped and not stored: had it counted as held, this one would pass
    // for an auto-repeat.
    input.SetFocused(true);
    input.SetKey(Key::S, true);
    Frame();
    EXPECT_EQ(Read(Key::S), (KeyState{true, true, false}));
}

// With the pause switched off, a press fed after the focus loss is accepted, where the test above
// sees it ignored.
TEST_F(InputTest, WithoutPauseWhenUnfocusedInputGoesOn) {
    input.SetPauseWhenUnfocused(false);
    input.SetFocused(false);
    input.SetKey(Key::D, true);
    Frame();
    EXPECT_FALSE(input.Paused());
    EXPECT_EQ(Read(Key::D), (KeyState{true, true, false}));
}

TEST_F(InputTest, PointerPositionAndDeltaAreLatchedPerFrame) {
    input.SetPointerPosition({100, 50});
    Frame();
    input.SetPointerPosition({110, 40});
    input.SetPointerPosition({130, 20});
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(100, 50));
    Frame();
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(130, 20));
    // The delta runs from latched frame to latched frame: (130, 20) - (100, 50) = (30, -30). The
    // position (110, 40) in between leaves no trace.
    EXPECT_EQ(Input::PointerDelta(), glm::vec2(30, -30));
}

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    // Pairs each finger id with its phase in index order, so the expectations below also fix the
    // order in which touches are listed.
    const auto phases = [] {
        std::vector<std::pair<int, TouchPhase>> out;
        for (int i = 0; i < Input::TouchCount(); ++i)
            out.emplace_back(Input::GetTouch(i).fingerId, Input::GetTouch(i).phase);
        return out;
    };
    using P = std::vector<std::pair<int, TouchPhase>>;
    input.BeginTouch(7, {10, 10});
    Frame();
    EXPECT_EQ(phases(), (P{{7, TouchPhase::Began}}));
    Frame();
    EXPECT_EQ(phases(), (P{{7, TouchPhase::Stationary}}));
    input.MoveTouch(7, {14, 13});
    input.BeginTouch(8, {50, 50});
    input.EndTouch(8);  // a tap on a second finger inside one frame
    Frame();
    // A touch has one phase per frame, so the tap of finger 8 shows only Began here and its end is
    // held over to the next frame. A key tapped this fast shows both edges at once.
    EXPECT_EQ(phases(), (P{{7, TouchPhase::Moved}, {8, TouchPhase::Began}}));
    // Index 0 is finger 7, as indexes are not finger ids. It went from (10, 10) to (14, 13), hence
    // (4, 3).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(4, 3));
    input.EndTouch(7);
    Frame();
    EXPECT_EQ(phases(), (P{{7, TouchPhase::Ended}, {8, TouchPhase::Ended}}));
    // An ended touch is still listed for the frame that reports Ended, and is gone after one more
    // step.
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TouchesBeyondTheLimitAreIgnored) {
    for (int id = 0; id < InputSystem::kMaxTouches + 3; ++id) input.BeginTouch(id, {1, 1});
    Frame();
    EXPECT_EQ(Input::TouchCount(), InputSystem::kMaxTouches);
}

TEST_F(InputTest, ControllerAxesClampButtonsEdgeAndUnplugReleases) {
    input.SetControllerConnected(1, true);
    input.SetControllerAxis(1, ControllerAxis::LeftX, -3.0f);
    input.SetControllerAxis(1, ControllerAxis::RightTrigger, -0.4f);
    input.SetControllerButton(1, ControllerButton::South, true);
    input.SetControllerMotion(1, {{0, -9.81f, 0}, {0.5f, 0, 0}});
    Frame();
    // Sticks clamp to -1 at the low end but triggers to 0, so -3 reads as -1 and -0.4 as 0.
    EXPECT_EQ(Input::GetControllerAxis(1, ControllerAxis::LeftX), -1.0f);
    EXPECT_EQ(Input::GetControllerAxis(1, ControllerAxis::RightTrigger), 0.0f);
    EXPECT_TRUE(Input::GetControllerButtonDown(1, ControllerButton::South));
    EXPECT_EQ(Input::GetControllerMotion(1).rotationRate.x, 0.5f);
    EXPECT_FALSE(Input::IsControllerConnected(0));

    // No button or axis event accompanies the unplugging. The disconnect alone gives the held
    // button its up edge and returns axes and motion to zero.
    input.SetControllerConnected(1, false);
    Frame();
    EXPECT_TRUE(Input::GetControllerButtonUp(1, ControllerButton::South));
    EXPECT_FALSE(Input::GetControllerButton(1, ControllerButton::South));
    EXPECT_EQ(Input::GetControllerAxis(1, ControllerAxis::LeftX), 0.0f);
    EXPECT_EQ(Input::GetControllerMotion(1).acceleration, glm::vec3(0.0f));
}

TEST_F(InputTest, MisuseLogsAndReadsSafeValues) {
    LogCapture log;
    input.SetControllerAxis(9, ControllerAxis::LeftX, 1.0f);
    Frame();
    // No touch exists, so index 0 is already out of range; the read gives a touch with id 0 and
    // logs a line.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_FALSE(Input::GetControllerButton(-1, ControllerButton::South));
    const std::vector<std::string> lines = log.Texts();
    // Three misuses, two lines: reading slot -1 returns false without logging. This must be an
    // ASSERT, since the indexing below would run out of bounds on a shorter list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("slot 9"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("TouchCount"), std::string::npos) << lines[1];
}

// ---- which device the player used ----

// Which devices one frame reports as used after `feed`, as a string such as "keyboard pointer".
std::string UsedAfter(const std::function<void(InputSystem&)>& feed, int framesBefore = 1) {
    // Each call builds its own system and world, so a key or finger left down by one case cannot
    // count in the next.
    InputSystem input;
    World world;
    world.AddSubsystem(input);
    input.SetControllerConnected(0, true);
    // These frames latch the connection before the feed, so the measured frame holds only what the
    // feed did.
    for (int i = 0; i < framesBefore; ++i) world.Step(1.0f / 60);
    feed(input);
    world.Step(1.0f / 60);
    const struct {
        InputDevice device;
        const char* name;
    } devices[] = {{InputDevice::Keyboard, "keyboard"},
                   {InputDevice::Pointer, "pointer"},
                   {InputDevice::Touch, "touch"},
                   {InputDevice::Controller, "controller"}};
    std::string used;
    // Names are joined in table order and not in order of use, so a case with two devices has one
    // possible spelling.
    for (const auto& d : devices)
        if (Input::DeviceUsed(d.device)) used += used.empty() ? d.name : std::string(" ") + d.name;
    return used;
}

TEST(InputDevicesUsed, APressAMoveOrAStickOutOfRestIsUseAndHoldingStillIsNot) {
    using I = InputSystem;
    // The two stick cases bracket the rest zone: 0.2 is still rest, while -0.3 is out of it,
    // whatever the sign. Tilting is left out because it must not count as use of any listed
    // device.
    const struct {
        const char* name;
        std::function<void(I&)> feed;
        std::string used;
    } cases[] = {
        {"nothing", [](I&) {}, ""},
        {"a key", [](I& i) { i.SetKey(Key::F5, true); }, "keyboard"},
        {"a key tapped within the frame",
         [](I& i) {
             i.SetKey(Key::Up, true);
             i.SetKey(Key::Up, false);
         },
         "keyboard"},
        {"the pointer moved",
         [](I& i) {
             i.SetPointerPosition({5, 0});
         },
         "pointer"},
        {"a mouse button", [](I& i) { i.SetPointerButton(PointerButton::Right, true); }, "pointer"},
        {"a finger down",
         [](I& i) {
             i.BeginTouch(3, {10, 10});
         },
         "touch"},
        {"a controller button",
         [](I& i) { i.SetControllerButton(0, ControllerButton::Start, true); }, "controller"},
        {"a stick out of rest", [](I& i) { i.SetControllerAxis(0, ControllerAxis::RightY, -0.3f); },
         "controller"},
        {"a stick inside its rest",
         [](I& i) { i.SetControllerAxis(0, ControllerAxis::LeftX, 0.2f); }, ""},
        {"the device tilted",
         [](I& i) {
             i.SetAcceleration({0.5f, 0, -0.8f});
         },
         ""},
        {"key and pointer together",
         [](I& i) {
             i.SetKey(Key::A, true);
             i.SetPointerPosition({1, 1});
         },
         "keyboard pointer"},
    };
    for (const auto& c : cases) EXPECT_EQ(UsedAfter(c.feed), c.used) << c.name;
}

TEST_F(InputTest, HeldDevicesAreUsedOnlyInTheFrameTheyStarted) {
    input.SetControllerConnected(0, true);
    input.SetKey(Key::Up, true);
    input.SetControllerAxis(0, ControllerAxis::RightTrigger, 1.0f);
    input.BeginTouch(1, {50, 50});
    Frame();
    EXPECT_TRUE(Input::DeviceUsed(InputDevice::Keyboard));
    EXPECT_TRUE(Input::DeviceUsed(InputDevice::Controller));
    EXPECT_TRUE(Input::DeviceUsed(InputDevice::Touch));
    // From 1.0 to 0.9 the trigger moves but never returns to rest, so this is the same pull going
    // on.
    input.SetControllerAxis(0, ControllerAxis::RightTrigger, 0.9f);
    input.MoveTouch(1, {60, 50});
    Frame();
    EXPECT_FALSE(Input::DeviceUsed(InputDevice::Keyboard));
    EXPECT_FALSE(Input::DeviceUsed(InputDevice::Controller)) << "still pulled, not pulled again";
    EXPECT_FALSE(Input::DeviceUsed(InputDevice::Touch)) << "a finger moving on is not a new touch";
    input.SetControllerAxis(0, ControllerAxis::RightTrigger, 0.0f);
    // The trigger needs a latched frame at rest here. Without it, going from 0.9 to 0.5 would be
    // one more move within the same pull, and the check below would fail.
    Frame();
    input.SetControllerAxis(0, ControllerAxis::RightTrigger, 0.5f);
    Frame();
    EXPECT_TRUE(Input::DeviceUsed(InputDevice::Controller)) << "pulled again";
    input.SetKey(Key::Up, false);
    Frame();
    EXPECT_FALSE(Input::DeviceUsed(InputDevice::Keyboard)) << "letting go is not a new use";
    EXPECT_FALSE(Input::DeviceUsed(InputDevice::Count)) << "not a device";
}

TEST_F(InputTest, OnlyADeviceThatSaysSoHasAnAccelerometer) {
    Frame();
    EXPECT_FALSE(Input::HasAccelerometer());
    input.SetAccelerometerPresent(true);
    // Clear comes after the presence flag is set, to show that it keeps the flag. No frame follows
    // either, so the facade reports this one without waiting for a step.
    input.Clear();
    EXPECT_TRUE(Input::HasAccelerometer()) << "what the device has is not input state";
}

// A plain TEST, because the InputTest fixture would register a system in its constructor.
TEST(InputFacade, WithoutAnInputSystemEverythingReadsReleased) {
    World world;
    world.Step(1.0f / 60);
    EXPECT_FALSE(Input::GetKey(Key::A));
    EXPECT_FALSE(Input::GetPointerButtonDown(PointerButton::Left));
    EXPECT_EQ(Input::TouchCount(), 0);
    // The fallback is not zero like the others but one unit along negative z, so code that reads
    // tilt must not take a nonzero value as proof of a sensor.
    EXPECT_EQ(Input::Acceleration(), glm::vec3(0, 0, -1));
    EXPECT_FALSE(Input::HasAccelerometer());
    EXPECT_FALSE(Input::DeviceUsed(InputDevice::Keyboard));
    EXPECT_EQ(Input::System(), nullptr);
}

}  // namespace
}  // namespace engine
