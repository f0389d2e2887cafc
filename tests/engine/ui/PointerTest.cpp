/*
 * Checks which graphic lies under a screen point, and how presses, drags and releases there turn
 * into clicks, button states and scrolling. HitTest stacks two centred images and asks UiRaycaster
 * directly, with no frame stepped. PointerInput puts a Button on the front image and feeds the
 * fixture's UiInputSystem one pointer sample a frame, so a click takes a pressed sample and then a
 * released one. PointerFromInput adds an InputSystem to the world, and its test sets mouse and
 * touch state there before stepping.
 */
#include "UiFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"

using namespace engine;

// Screen points are in pixels from the bottom left; at 1280x720 one canvas unit is one pixel.
class HitTest : public UiFixture {
  protected:
    // Back is made before Front, and that sibling order puts Front on top. Back covers x 440..840
    // and y 160..560, Front x 590..690 and y 310..410; the offsets in the tests work out against
    // these edges.
    HitTest() {
        back = &UiFactory::CreateImage(Root(), "Back", "", glm::vec4(1.0f), {0.5f, 0.5f},
                                       {400.0f, 400.0f});
        front = &UiFactory::CreateImage(Root(), "Front", "", glm::vec4(1.0f), {0.5f, 0.5f},
                                        {100.0f, 100.0f});
    }
    // An empty result means that nothing was hit, since the hit then has a null graphic.
    std::string TopName(glm::vec2 screen) {
        const UiHit hit = UiRaycaster::RaycastTop(world, screen);
        return hit.graphic ? hit.graphic->GetObject().Name() : "";
    }
    Image* back = nullptr;
    Image* front = nullptr;
    const glm::vec2 centre{640.0f, 360.0f};
};

TEST_F(HitTest, PicksTheTopmostGraphicUnderThePoint) {
    EXPECT_EQ(TopName(centre), "Front");  // the later sibling draws on top
    EXPECT_EQ(TopName(centre + glm::vec2(120.0f, 0.0f)), "Back");
    EXPECT_EQ(TopName({10.0f, 10.0f}), "");

    std::vector<UiHit> all;
    UiRaycaster::RaycastAll(world, centre, all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].graphic, back);

    // a child draws over its parent, whatever the sibling order above it
    UiFactory::CreateImage(back->GetObject(), "BackChild", "", glm::vec4(1.0f), {0.5f, 0.5f},
                           {50.0f, 50.0f});
    // BackChild rises above its own parent but not above Front, which comes after Back among the
    // siblings.
    EXPECT_EQ(TopName(centre), "Front");
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(HitTest, AHigherSortOrderCanvasIsHitFirst) {
    Canvas& overlay = UiFactory::CreateCanvas(world, "Overlay", 5);
    UiFactory::CreateImage(overlay.GetObject(), "Popup", "", glm::vec4(1.0f), {0.5f, 0.5f},
                           {20.0f, 20.0f});
    EXPECT_EQ(TopName(centre), "Popup");
    // Popup still covers the centre, so the answer changes through the canvas order alone: the
    // order counts at the time of the raycast, not when the canvas is made.
    overlay.sortOrder = -1;
    EXPECT_EQ(TopName(centre), "Front");
}

TEST_F(HitTest, SkipsWhatThePointerCannotSee) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"not a raycast target", [&] { front->raycastTarget = false; }},
        {"component disabled", [&] { front->SetEnabled(false); }},
        {"object inactive", [&] { front->GetObject().SetActive(false); }},
        {"canvas group lets rays through",
         [&] { front->GetObject().AddComponent<CanvasGroup>().blocksRaycasts = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undo what the previous case left behind. The ASSERT below proves that Front is hit
        // again, so a leftover change cannot make this case pass.
        front->raycastTarget = true;
        front->SetEnabled(true);
        front->GetObject().SetActive(true);
        if (auto* g = front->GetObject().GetComponent<CanvasGroup>()) g->blocksRaycasts = true;
        ASSERT_EQ(TopName(centre), "Front");
        c.change();
        EXPECT_EQ(TopName(centre), "Back");
    }
    // a fully transparent image still catches the pointer
    front->raycastTarget = true;
    front->SetEnabled(true);
    front->GetObject().SetActive(true);
    // No null check is needed here, as the last case of the loop has added the group.
    front->GetObject().GetComponent<CanvasGroup>()->blocksRaycasts = true;
    front->SetAlpha(0.0f);
    EXPECT_EQ(TopName(centre), "Front");
}

TEST_F(HitTest, AMaskClipsHitsOutsideItsRectangle) {
    // Viewport covers x 590..690 and Wide x 340..940. At x 790 Wide is still under the point but
    // the mask cuts it off, so the hit falls through to Back.
    RectTransform& viewport =
        UiFactory::CreateRect(Root(), "Viewport", {0.5f, 0.5f}, {100.0f, 100.0f});
    viewport.GetObject().AddComponent<RectMask>();
    UiFactory::CreateImage(viewport.GetObject(), "Wide", "", glm::vec4(1.0f), {0.5f, 0.5f},
                           {600.0f, 20.0f});
    EXPECT_EQ(TopName(centre), "Wide");
    EXPECT_EQ(TopName(centre + glm::vec2(150.0f, 0.0f)), "Back");  // outside the mask, inside Back
}

class PointerInput : public HitTest {
  protected:
    PointerInput() {
        button = &front->GetObject().AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
    }
    // Each call is one frame, so a press and its release reach the UI input system in different
    // frames.
    void Pointer(glm::vec2 screen, bool pressed) {
        input.SetPointer(0, screen, pressed);
        StepFrames(1);
    }
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(PointerInput, PressAndReleaseOverAButtonClicksIt) {
    Pointer(centre, false);
    EXPECT_EQ(button->State(), SelectionState::Highlighted);
    Pointer(centre, true);
    EXPECT_EQ(button->State(), SelectionState::Pressed);
    EXPECT_EQ(clicks, 0);  // clicks happen on release
    Pointer(centre + glm::vec2(5.0f, 0.0f), false);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->State(), SelectionState::Highlighted);
    Pointer({5.0f, 5.0f}, false);
    EXPECT_EQ(button->State(), SelectionState::Normal);
    EXPECT_TRUE(input.IsPointerOverUi() == false);
}

TEST_F(PointerInput, ReleasingElsewhereOrOverALabelDecidesTheClick) {
    Pointer(centre, true);
    Pointer({5.0f, 5.0f}, false);  // released off the button
    EXPECT_EQ(clicks, 0);

    // a label on the button is hit first, and the click still reaches the button above it
    Text& label = UiFactory::CreateText(front->GetObject(), "Label", "GO", 24.0f, {0.5f, 0.5f},
                                        {80.0f, 40.0f});
    // Without this check the click below could pass by hitting the button's own image instead of
    // the label.
    ASSERT_EQ(TopName(centre), "Label");
    (void)label;
    // The pointer jumps here from the corner already pressed; no hover frame is needed before a
    // press counts.
    Pointer(centre, true);
    Pointer(centre, false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerInput, ANonInteractableButtonIgnoresPointerAndClick) {
    button->SetInteractable(false);
    EXPECT_EQ(button->State(), SelectionState::Disabled);
    EXPECT_EQ(front->StateTint(), button->disabledColor);
    Pointer(centre, true);
    Pointer(centre, false);
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(clicks, 0);

    button->SetInteractable(true);
    // The button's own flag is on again, so the refusal now comes from the CanvasGroup on the same
    // object.
    front->GetObject().AddComponent<CanvasGroup>().interactable = false;
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerInput, DraggingAScrollViewFromAButtonScrollsWithoutClicking) {
    // Content 1000 wide in a viewport 400 wide leaves 600 to scroll, so a drag of 180 reads 180 /
    // 600 = 0.3.
    ScrollView& scroll =
        UiFactory::CreateScrollView(Root(), "Scroll", {0.5f, 0.5f}, {400.0f, 100.0f}, {}, 1000.0f);
    Button& item = UiFactory::CreateButton(scroll.content->GetObject(), "Item", "", {0.0f, 0.5f},
                                           {100.0f, 80.0f}, {100.0f, 0.0f});
    int itemClicks = 0;
    item.AddListener([&] { ++itemClicks; });
    // the viewport spans x 440..840; the item's centre is at content x 100, screen x 540
    const glm::vec2 start{540.0f, 360.0f};
    // a small wobble below the threshold is still a click
    Pointer(start, true);
    Pointer(start + glm::vec2(4.0f, 3.0f), true);
    Pointer(start + glm::vec2(4.0f, 3.0f), false);
    EXPECT_EQ(itemClicks, 1);
    EXPECT_EQ(scroll.HorizontalNormalizedPosition(), 0.0f);

    Pointer(start, true);
    Pointer(start - glm::vec2(60.0f, 0.0f),
            true);  // past the drag threshold: the scroll view takes it
    Pointer(start - glm::vec2(180.0f, 0.0f), true);
    Pointer(start - glm::vec2(180.0f, 0.0f), false);
    EXPECT_EQ(itemClicks, 1);
    // The distance is measured from the press point, so the first 60 pixels that crossed the
    // threshold count too.
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 180.0f / 600.0f, 1e-4f);

    // dragging far past the end stops at the end
    const glm::vec2 inside{700.0f, 360.0f};
    // After the last drag the item spans x 310..410, so this press at 700 is clear of it. The
    // content already stands at 180; 250 more gives 430, and 900 would give 1080, which is held at
    // the limit of 600.
    Pointer(inside, true);
    Pointer(inside - glm::vec2(250.0f, 0.0f), true);
    Pointer(inside - glm::vec2(900.0f, 0.0f), true);
    Pointer(inside - glm::vec2(900.0f, 0.0f), false);
    EXPECT_EQ(scroll.HorizontalNormalizedPosition(), 1.0f);
}

// With the engine's InputSystem in the world, the mouse and each finger are read from it.
class PointerFromInput : public UiFixture {
  protected:
    // The fixture has already added input, so it is taken out and added again to come after
    // source. Left covers x 0..200 and Right x 1080..1280, both along the bottom edge.
    PointerFromInput() {
        world.RemoveSubsystem(input);
        world.AddSubsystem(source);
        world.AddSubsystem(input);
        UiFactory::CreateButton(Root(), "Left", "", {0.0f, 0.0f}, {200.0f, 200.0f},
                                {100.0f, 100.0f})
            .AddListener([this] { ++left; });
        UiFactory::CreateButton(Root(), "Right", "", {1.0f, 0.0f}, {200.0f, 200.0f},
                                {-100.0f, 100.0f})
            .AddListener([this] { ++right; });
    }
    // source is destroyed before the base class's world, so it must leave the world first; the
    // base destructor then removes input.
    ~PointerFromInput() override { world.RemoveSubsystem(source); }
    InputSystem source;
    int left = 0, right = 0;
};

TEST_F(PointerFromInput, MouseAndTwoFingersClickTheirOwnButtons) {
    source.SetPointerPosition({100.0f, 100.0f});
    source.SetPointerButton(PointerButton::Left, true);
    StepFrames(1);
    source.SetPointerButton(PointerButton::Left, false);
    StepFrames(1);
    EXPECT_EQ(left, 1);

    // two fingers at once, lifted in turn; the mouse (still over Left) must not add a click
    source.BeginTouch(7, {100.0f, 100.0f});
    source.BeginTouch(9, {1180.0f, 100.0f});
    StepFrames(1);
    source.EndTouch(9);
    StepFrames(1);
    EXPECT_EQ(right, 1);
    // Finger 7 is still down on Left, so the count there is the one from the mouse click.
    EXPECT_EQ(left, 1);
    source.MoveTouch(7, {104.0f, 102.0f});
    StepFrames(1);
    source.EndTouch(7);
    StepFrames(2);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 1);
}
