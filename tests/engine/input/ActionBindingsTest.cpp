/*
 * Checks how controls are named, read and shared out among a player's actions. The binding tests
 * turn controls into text and back, then read them through an InputSystem; the last test moves
 * controls between actions and reads the actions through the same kind of input. Input is set by
 * hand, so no device is needed. The order is the same throughout: set keys, buttons and axes, pass
 * a world to OnInput once, then read.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/ActionBindings.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

TEST(InputBinding, EveryControlHasATextFormThatReadsBack) {
    std::vector<InputBinding> all;
    for (int k = 0; k < int(Key::Count); ++k) all.push_back(InputBinding::OfKey(Key(k)));
    for (int b = 0; b < int(ControllerButton::Count); ++b)
        all.push_back(InputBinding::OfButton(ControllerButton(b)));
    for (int a = 0; a < int(ControllerAxis::Count); ++a) {
        all.push_back(InputBinding::OfAxis(ControllerAxis(a), 1));
        // Triggers get no negative form, since they move one way only and Parse refuses text such
        // as pad:LeftTrigger-.
        if (ControllerAxis(a) != ControllerAxis::LeftTrigger &&
            ControllerAxis(a) != ControllerAxis::RightTrigger)
            all.push_back(InputBinding::OfAxis(ControllerAxis(a), -1));
    }
    std::vector<std::string> texts;
    for (const InputBinding& b : all) {
        InputBinding back;
        std::string error;
        // Stops at the first text that fails to parse, as comparing an unfilled binding would only
        // mislead.
        ASSERT_TRUE(InputBinding::Parse(b.ToString(), back, error))
            << b.ToString() << ": " << error;
        EXPECT_EQ(back, b) << b.ToString();
        EXPECT_FALSE(b.DisplayName().empty()) << b.ToString();
        texts.push_back(b.ToString());
    }
    // Sorting puts equal names side by side, which unique needs: it returns the end only if it
    // found no repeats.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end()) << "two controls share a name";
}

TEST(InputBinding, TextIsReadWhateverItsCaseAndAnythingElseIsRefusedWithTheForms) {
    struct {
        const char* text;
        InputBinding is;
    } good[] = {{"w", InputBinding::OfKey(Key::W)},
                {"leftshift", InputBinding::OfKey(Key::LeftShift)},
                {"PAD:south", InputBinding::OfButton(ControllerButton::South)},
                {"pad:lefty+", InputBinding::OfAxis(ControllerAxis::LeftY, 1)},
                {"pad:RightTrigger", InputBinding::OfAxis(ControllerAxis::RightTrigger)}};
    for (const auto& g : good) {
        InputBinding b;
        std::string error;
        EXPECT_TRUE(InputBinding::Parse(g.text, b, error)) << g.text;
        EXPECT_EQ(b, g.is) << g.text;
    }
    // a stick needs its way; a trigger goes only one way; a key is not a button
    for (const char* bad :
         {"pad:LeftX", "pad:LeftTrigger-", "pad:W", "South", "Digit", "", "pad:", "Left arrow"}) {
        InputBinding b;
        std::string error;
        EXPECT_FALSE(InputBinding::Parse(bad, b, error)) << bad;
        // Position 0 means the message opens with the refused text in quotes, so a player sees
        // which entry was wrong.
        EXPECT_EQ(error.find(std::string("'") + bad + "' is not a control: a key (A to Z"), 0u)
            << error;
        EXPECT_NE(error.find("pad:LeftX-"), std::string::npos) << "the forms are listed";
    }
}

TEST(InputBinding, ReadsHowFarTheControlIsWorkedOnAnyConnectedController) {
    InputSystem input;
    World world;
    // Stands in for the input stage of a frame; called after the setters and before the reads.
    auto latch = [&] { input.OnInput(world); };
    const InputBinding w = InputBinding::OfKey(Key::W);
    const InputBinding south = InputBinding::OfButton(ControllerButton::South);
    const InputBinding stickLeft = InputBinding::OfAxis(ControllerAxis::LeftX, -1);
    input.SetKey(Key::W, true);
    input.SetControllerButton(2, ControllerButton::South, true);
    input.SetControllerAxis(0, ControllerAxis::LeftX, -0.4f);
    input.SetControllerAxis(3, ControllerAxis::LeftX, -0.7f);
    latch();
    EXPECT_EQ(w.Read(input), 1.0f);
    EXPECT_EQ(south.Read(input), 0.0f) << "a controller that is not connected reads nothing";
    EXPECT_EQ(stickLeft.Read(input), 0.0f);
    // The button and axes are set again after connecting, so the reads below do not depend on
    // values given to an unconnected slot.
    for (int slot : {0, 2, 3}) input.SetControllerConnected(slot, true);
    input.SetControllerButton(2, ControllerButton::South, true);
    input.SetControllerAxis(0, ControllerAxis::LeftX, -0.4f);
    input.SetControllerAxis(3, ControllerAxis::LeftX, -0.7f);
    latch();
    EXPECT_EQ(south.Read(input), 1.0f);
    // Slots 0 and 3 push left by 0.4 and 0.7. The binding's direction is -1, so they read as
    // positive amounts and the larger one wins.
    EXPECT_FLOAT_EQ(stickLeft.Read(input), 0.7f) << "the controller that pushes furthest";
    // The same push read in the opposite direction gives 0, not -0.7.
    EXPECT_EQ(InputBinding::OfAxis(ControllerAxis::LeftX, 1).Read(input), 0.0f) << "the other way";
}

TEST(ActionBindings, AControlWorksOneActionAndIsDescribedForAPlayer) {
    ActionBindings b;
    b.Add("gas", "accelerate", {InputBinding::OfKey(Key::Up), InputBinding::OfKey(Key::W)});
    b.Add("brake", "brake", {InputBinding::OfKey(Key::Down)});
    b.Add("horn", "horn", {});
    // The index follows the order of adding, and an unknown name gives -1.
    EXPECT_EQ(b.IndexOf("brake"), 1);
    EXPECT_EQ(b.IndexOf("jump"), -1);
    EXPECT_EQ(b.Describe(0), "Up arrow, W");
    EXPECT_EQ(b.Describe(2), "nothing");

    std::vector<std::string> taken;
    // Binding W to brake takes it from gas, and taken receives the names of the actions that lost
    // a control. W is listed twice, yet gas is reported once.
    b.Bind(1,
           {InputBinding::OfKey(Key::W), InputBinding::OfKey(Key::W),
            InputBinding::OfAxis(ControllerAxis::LeftTrigger)},
           &taken);
    EXPECT_EQ(taken, std::vector<std::string>{"gas"});
    EXPECT_EQ(b.Describe(0), "Up arrow") << "W left gas for brake";
    EXPECT_EQ(b.Describe(1), "W, left trigger") << "given twice, bound once";

    InputSystem input;
    World world;
    input.SetKey(Key::W, true);
    input.SetControllerConnected(0, true);
    input.SetControllerAxis(0, ControllerAxis::LeftTrigger, 0.6f);
    input.OnInput(world);
    EXPECT_TRUE(b.Pressed(input, 1));
    EXPECT_FALSE(b.Pressed(input, 0)) << "W is brake's now";
    // W is held too and reads 1 as a binding, but Analog gives the trigger's 0.6: a held key does
    // not count as an analog amount.
    EXPECT_FLOAT_EQ(b.Analog(input, 1), 0.6f);
    EXPECT_EQ(b.Analog(input, 0), 0.0f);
    // Only indices 0 to 2 exist; one past the end reads as not pressed.
    EXPECT_FALSE(b.Pressed(input, 7)) << "no such action reads as nothing";
}

}  // namespace
}  // namespace engine
