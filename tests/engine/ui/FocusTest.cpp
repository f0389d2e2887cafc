/*
 * Tests moving a button focus by keyboard and controller. The fixture feeds raw input into an
 * InputSystem and steps the world, whose pointer and focus systems turn it into focus changes and
 * clicks. Results are read in two ways: the focused button's name, and the string of names that
 * the button listeners append to. While the focus is hidden, the first key only shows it, so the
 * tests usually spend one key press before they check any movement.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFocusSystem.h"
#include "engine/ui/UiInputSystem.h"

using namespace engine;

namespace {

// A menu of five buttons on a 1280x720 screen, in a scope over the whole canvas:
//
//     A   B          (row at y +100)
//     C   D          (row at y -40)
//           E        (far right, lower)
//
// Each click appends the button's name to `clicks`.
class Focus : public ::testing::Test {
  protected:
    // Clears static state first, then sets the screen size, which is static too. The systems are
    // added in the order the data flows: raw input, then the pointer, then the focus. Button
    // positions are offsets from the middle of the canvas.
    Focus() {
        Statics::ResetAll();
        Canvas::SetScreenSize(1280, 720);
        world.AddSubsystem(input);
        world.AddSubsystem(pointer);
        world.AddSubsystem(focus);
        canvas = &UiFactory::CreateCanvas(world, "Canvas");
        scope = &canvas->GetObject().AddComponent<FocusScope>();
        for (const auto& [name, x, y] : {std::tuple{"A", -150.0f, 100.0f},
                                         {"B", 150.0f, 100.0f},
                                         {"C", -150.0f, -40.0f},
                                         {"D", 150.0f, -40.0f},
                                         {"E", 500.0f, -250.0f}})
            Add(canvas->GetObject(), name, {x, y});
    }
    // Members are destroyed in reverse order of declaration, so the three systems go before the
    // world does. They are taken out of it here, last added first, so that it does not keep
    // references to dead systems.
    ~Focus() override {
        world.RemoveSubsystem(focus);
        world.RemoveSubsystem(pointer);
        world.RemoveSubsystem(input);
    }

    Button& Add(SceneObject& parent, const char* name, glm::vec2 position) {
        Button& b = UiFactory::CreateButton(parent, name, name, {0.5f, 0.5f}, {200, 80}, position);
        // The listener keeps the pointer and not a copy of the text, so the name must outlive the
        // button; string literals do.
        b.AddListener([this, name] { clicks += name; });
        return b;
    }
    // Steps one frame with the key down and one with it up, so that the next Tap of the same key
    // counts as a new press.
    void Tap(Key key) {
        input.SetKey(key, true);
        world.Step(1.0f / 60);
        input.SetKey(key, false);
        world.Step(1.0f / 60);
    }
    void Pad(ControllerButton button) {
        input.SetControllerButton(0, button, true);
        world.Step(1.0f / 60);
        input.SetControllerButton(0, button, false);
        world.Step(1.0f / 60);
    }
    // Leaves the stick where it was put. A test has to centre it with Stick(0, 0) before another
    // push can count.
    void Stick(float x, float y) {
        input.SetControllerAxis(0, ControllerAxis::LeftX, x);
        input.SetControllerAxis(0, ControllerAxis::LeftY, y);
        world.Step(1.0f / 60);
    }
    std::string FocusedName() const {
        const Button* b = focus.Focused();
        return b ? b->GetObject().Name() : "(none)";
    }

    World world;
    InputSystem input;
    UiInputSystem pointer;
    UiFocusSystem focus;
    Canvas* canvas = nullptr;
    FocusScope* scope = nullptr;
    std::string clicks;
};

TEST_F(Focus, ArrowsMoveToTheNearestButtonThatWayAndReturnPressesIt) {
    EXPECT_EQ(FocusedName(), "(none)") << "no frame until the keyboard is used";
    Tap(Key::Down);
    EXPECT_EQ(FocusedName(), "C") << "the first key shows the button nearest the middle";
    EXPECT_TRUE(focus.Focused()->Focused());
    // Each step starts from the button the previous one reached, so the order matters. On the Left
    // from E, D and B are both 350 to the left, but D is 210 up and B 350 up, so D wins.
    const struct {
        Key key;
        const char* to;
    } steps[] = {
        {Key::Down, "C"},  // E is lower, but further off to the side than down
        {Key::Right, "D"}, {Key::Right, "E"},
        {Key::Left, "D"},                   // being off to the side costs more than being far
        {Key::Up, "B"},    {Key::Up, "B"},  // the top row stops the focus
        {Key::Left, "A"},  {Key::Left, "A"},
        {Key::Down, "C"},
    };
    for (const auto& s : steps) {
        Tap(s.key);
        EXPECT_EQ(FocusedName(), s.to);
    }
    EXPECT_EQ(clicks, "") << "moving presses nothing";
    Tap(Key::Return);
    EXPECT_EQ(clicks, "C");
    // D held the focus twice on the way, so its own flag must have been cleared when the focus
    // moved on.
    EXPECT_FALSE(world.Find("D")->GetComponent<Button>()->Focused()) << "one button holds it";
}

TEST_F(Focus, TabGoesInReadingOrderAndWrapsRound) {
    // The first Tab only shows the focus, at C, so the loop below starts from there.
    Tap(Key::Tab);
    ASSERT_EQ(FocusedName(), "C");
    std::string order;
    for (int i = 0; i < 5; ++i) {
        Tap(Key::Tab);
        order += FocusedName();
    }
    // Reading order is A to E, row by row from the top. Five steps from C pass the end once and
    // come back to C.
    EXPECT_EQ(order, "DEABC");
    // Shift stays down across both Taps: C to B, then B to A.
    input.SetKey(Key::LeftShift, true);
    Tap(Key::Tab);
    Tap(Key::Tab);
    EXPECT_EQ(FocusedName(), "A") << "Shift+Tab goes back";
}

TEST_F(Focus, ButtonsThatCannotBeClickedAreSkipped) {
    world.Find("D")->GetComponent<Button>()->SetInteractable(false);
    // a panel drawn over B catches the pointer there, so B cannot be clicked either
    UiFactory::CreateImage(canvas->GetObject(), "Cover", "white", {0, 0, 0, 0.5f}, {0.5f, 0.5f},
                           {220, 100}, {150, 100});
    // The cover is 220x100 and centred on B, which is 200x80, so it hides the button completely.
    Tap(Key::Down);
    ASSERT_EQ(FocusedName(), "C");
    Tap(Key::Right);
    EXPECT_EQ(FocusedName(), "E") << "past the disabled D";
    Tap(Key::Left);
    Tap(Key::Up);
    ASSERT_EQ(FocusedName(), "A");
    // With B covered and D disabled, E is the only button left to the right of A.
    Tap(Key::Right);
    EXPECT_EQ(FocusedName(), "E") << "past the covered B";
}

TEST_F(Focus, APanelOpenedOnTopTakesTheFocusAndGivesItBackWhenItCloses) {
    Tap(Key::Down);
    Tap(Key::Right);
    ASSERT_EQ(FocusedName(), "D");

    Canvas& top = UiFactory::CreateCanvas(world, "Settings", 10);
    // The panel is built while inactive, so its scope cannot claim the focus before its buttons
    // and references are in place.
    top.GetObject().SetActive(false);
    auto& panel = top.GetObject().AddComponent<FocusScope>();
    Button& close = Add(top.GetObject(), "Close", {400, 250});
    Add(top.GetObject(), "Sound", {300, 0});
    panel.backButton = Ref<Button>(close);
    panel.firstSelected = Ref<Button>(close);
    // Close now has two listeners: the one from Add records the name and this one shuts the panel.
    close.AddListener([&] { top.GetObject().SetActive(false); });
    world.Step(1.0f / 60);
    top.GetObject().SetActive(true);
    world.Step(1.0f / 60);
    EXPECT_EQ(FocusedName(), "Close") << "the panel's first selection";
    Tap(Key::Down);
    EXPECT_EQ(FocusedName(), "Sound");
    // D lies 150 to the left of Sound and 40 below it, so it would be reached if the menu's scope
    // still took part.
    Tap(Key::Left);
    EXPECT_EQ(FocusedName(), "Sound") << "the buttons below the panel are out of reach";

    // The focus is on Sound, yet Escape presses Close, because the back button is pressed wherever
    // the focus is.
    Tap(Key::Escape);
    EXPECT_EQ(clicks, "Close") << "Escape is the panel's back button";
    EXPECT_FALSE(top.GetObject().ActiveSelf());
    EXPECT_EQ(FocusedName(), "D") << "the menu gets back the button it had";
    Tap(Key::Escape);
    EXPECT_EQ(clicks, "Close") << "the menu has no back button";
}

TEST_F(Focus, ThePointerHidesTheFocusAndTheNextKeyBringsItBack) {
    Tap(Key::Down);
    ASSERT_EQ(FocusedName(), "C");
    // The point lies over no button, so it is the movement itself that hides the focus, not
    // hovering.
    input.SetPointerPosition({100, 100});
    world.Step(1.0f / 60);
    EXPECT_EQ(FocusedName(), "(none)");
    EXPECT_FALSE(world.Find("C")->GetComponent<Button>()->Focused());
    Tap(Key::Return);
    EXPECT_EQ(clicks, "") << "Return with the focus hidden only shows it";
    EXPECT_EQ(FocusedName(), "C");
}

TEST_F(Focus, AControllerMovesWithPadOrStickOncePerPushAndPressesWithSouth) {
    input.SetControllerConnected(0, true);
    Pad(ControllerButton::DpadDown);
    ASSERT_EQ(FocusedName(), "C");
    Pad(ControllerButton::DpadRight);
    EXPECT_EQ(FocusedName(), "D");
    Stick(0, 1);
    for (int i = 0; i < 20; ++i) world.Step(1.0f / 60);
    EXPECT_EQ(FocusedName(), "B") << "held up, the stick moves once";
    // Back to the centre, which makes the next push count as a new one.
    Stick(0, 0);
    Stick(-1, 0);
    EXPECT_EQ(FocusedName(), "A");
    Stick(0, 0);
    Pad(ControllerButton::South);
    EXPECT_EQ(clicks, "A");

    // East presses E although the focus is on A. Until a back button is set, the scope has none.
    auto& back = *world.Find("E")->GetComponent<Button>();
    scope->backButton = Ref<Button>(back);
    Pad(ControllerButton::East);
    EXPECT_EQ(clicks, "AE") << "east is back";
}

TEST_F(Focus, NoScopeNoFocus) {
    // The buttons are still there and can be clicked, but without an enabled scope the focus
    // system has nothing to move among.
    scope->SetEnabled(false);
    Tap(Key::Down);
    Tap(Key::Return);
    EXPECT_EQ(FocusedName(), "(none)");
    EXPECT_EQ(clicks, "");
}

}  // namespace
