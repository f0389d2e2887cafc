/*
 * Checks that the test harness can click a button by object name as well as through simulated
 * pointer input, and that a click by name respects the interactable flag.
 */
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"

using namespace engine;

TEST(HarnessUi, ClickButtonByNameAndPointerBothReachButtons) {
    Harness h;
    Canvas& canvas = UiFactory::CreateCanvas(h.GetWorld(), "Canvas");
    Button& home = UiFactory::CreateButton(canvas.GetObject(), "HomeButton", "HOME", {0.5f, 0.5f},
                                           {200.0f, 80.0f});
    int clicks = 0;
    home.AddListener([&] { ++clicks; });

    EXPECT_TRUE(h.ClickButton("HomeButton"));
    EXPECT_EQ(clicks, 1);

    // The button sits in the middle of the canvas, under this point. Pressing in one frame and
    // releasing in the next makes one click.
    h.SetPointer({640.0f, 360.0f}, true);
    h.StepFrames(1);
    h.SetPointer({640.0f, 360.0f}, false);
    h.StepFrames(1);
    EXPECT_EQ(clicks, 2);

    home.SetInteractable(false);
    {
        LogCapture quiet;
        EXPECT_FALSE(h.ClickButton("HomeButton"));
        EXPECT_FALSE(h.ClickButton("Text"));  // the label has no Button
    }
    // The refused calls must not have run the listener.
    EXPECT_EQ(clicks, 2);
}
