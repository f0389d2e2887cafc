/*
 * Exercises single widgets through their setters and reads the result back, mostly without
 * stepping a frame. The Widgets tests build each control with UiFactory on the fixture's canvas
 * and check clamping, change detection and listener calls; the slider test also presses the
 * pointer on the bar. The Sprites test needs no world: it works on static sprite functions, with
 * its own log capture for the refused pictures.
 */
#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"

using namespace engine;

class Widgets : public UiFixture {};

TEST_F(Widgets, ButtonListenersRunInOrderAndRemoveAllClearsThem) {
    Button& button = UiFactory::CreateButton(Root(), "Start", "START");
    std::string calls;
    button.AddListener([&] { calls += "a"; });
    button.AddListener([&] { calls += "b"; });
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(calls, "ab");

    // a listener that clears the list mid-click does not cut that click short
    button.AddListener([&] {
        // c empties the list while the click is still going through it. d must run all the same,
        // so this click adds abcd to the earlier ab.
        calls += "c";
        button.RemoveAllListeners();
    });
    button.AddListener([&] { calls += "d"; });
    button.Click();
    EXPECT_EQ(calls, "ababcd");

    button.Click();
    EXPECT_EQ(calls, "ababcd");
    EXPECT_EQ(button.ListenerCount(), 0u);

    button.GetObject().SetActive(false);
    button.AddListener([&] { calls += "x"; });
    EXPECT_FALSE(button.Click());  // an inactive button cannot be clicked
}

TEST_F(Widgets, TextIsDirtyOnlyWhenSomethingChanges) {
    Text& text = UiFactory::CreateText(Root(), "Speed", "0 KM/H");
    const uint64_t v0 = text.Version();
    text.SetText("0 KM/H");
    text.SetFontSize(text.FontSize());
    text.SetBold(false);
    text.SetAlignment(text.Alignment());
    text.SetColor({1.0f, 0.0f, 0.0f, 0.5f});  // colour is not layout
    EXPECT_EQ(text.Version(), v0);

    text.SetText("12 KM/H");
    EXPECT_EQ(text.Version(), v0 + 1);
    text.SetBold(true);
    text.SetFontSize(40.0f);
    // Counted from v0, one step each for the text, the bold flag and the font size.
    EXPECT_EQ(text.Version(), v0 + 3);

    text.SetFontSize(-3.0f);
    // A size below zero is refused: the old 40 stays and one message is logged. The count of 1
    // also shows that the calls above logged nothing.
    EXPECT_EQ(text.FontSize(), 40.0f);
    EXPECT_EQ(Logged().size(), 1u);
}

TEST_F(Widgets, FillAmountClampsToTheUnitRange) {
    struct Case {
        float in, out;
    };
    Image& bar = UiFactory::CreateImage(Root(), "Bar", "", glm::vec4(1.0f));
    // NaN needs its own care: less-than and greater-than tests on it are false, so a plain clamp
    // can let it through. Here it must come out as 0.
    for (const Case c : {Case{-0.5f, 0.0f}, Case{0.0f, 0.0f}, Case{0.3f, 0.3f}, Case{1.0f, 1.0f},
                         Case{1.7f, 1.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                         Case{std::numeric_limits<float>::infinity(), 1.0f}}) {
        bar.SetFillAmount(c.in);
        EXPECT_EQ(bar.FillAmount(), c.out) << "in " << c.in;
    }
}

TEST_F(Widgets, SliderClampsMovesItsFillAndNotifiesOnChange) {
    Slider& slider =
        UiFactory::CreateSlider(Root(), "Progress", {0.5f, 0.5f}, {400.0f, 20.0f}, {}, true);
    std::vector<float> seen;
    slider.AddListener([&](float v) { seen.push_back(v); });
    slider.SetValue(0.25f);
    slider.SetValue(0.25f);  // unchanged: no call
    slider.SetValue(3.0f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));
    // Skips the listeners but still moves the fill and the handle.
    slider.SetValueWithoutNotify(0.5f);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(slider.fillRect->anchorMax.x, 0.5f);
    EXPECT_EQ(slider.handleRect->anchorMin.x, 0.5f);

    // pressing on the bar sets the value under the pointer: the bar spans x 440..840
    input.SetPointer(0, {540.0f, 360.0f}, true);
    StepFrames(1);
    // (540 - 440) / 400 = 0.25. The value was 0.5 before, so the press must have set it.
    EXPECT_NEAR(slider.Value(), 0.25f, 1e-5f);
}

TEST_F(Widgets, ScrollViewNormalizedPositionMovesTheContent) {
    ScrollView& scroll =
        UiFactory::CreateScrollView(Root(), "Scroll", {0.5f, 0.5f}, {400.0f, 100.0f}, {}, 1400.0f);
    EXPECT_EQ(scroll.HorizontalNormalizedPosition(), 0.0f);
    scroll.SetHorizontalNormalizedPosition(0.5f);
    // Content of 1400 in a view of 400 can travel 1000, so 0.5 shifts its left edge by 500, from
    // 440 to -60.
    EXPECT_NEAR(scroll.content->WorldRect().min.x, 440.0f - 500.0f, 1e-3f);
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 0.5f, 1e-5f);
    scroll.SetHorizontalNormalizedPosition(2.0f);
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 1.0f, 1e-5f);

    scroll.content->sizeDelta.x = 300.0f;  // narrower than the viewport: nothing to scroll
    // The travel would be 300 - 400, below zero, so the position reads 0 although 0.7 is set.
    scroll.SetHorizontalNormalizedPosition(0.7f);
    EXPECT_EQ(scroll.HorizontalNormalizedPosition(), 0.0f);
}

TEST(Sprites, BuiltInShapesAndBadPicturesAreReported) {
    const SpritePicture* circle = Sprites::Find("circle");
    ASSERT_NE(circle, nullptr);
    ASSERT_EQ(circle->rgba.size(), size_t(circle->width) * circle->height * 4);
    const auto alphaAt = [&](int x, int y) {
        // Pixels are stored row by row in four bytes each, with alpha as the fourth.
        return circle->rgba[(y * circle->width + x) * 4 + 3];
    };
    EXPECT_EQ(alphaAt(circle->width / 2, circle->height / 2), 255);
    EXPECT_EQ(alphaAt(0, 0), 0);
    EXPECT_EQ(Sprites::Find("no such sprite"), nullptr);

    LogCapture log;
    // 2 x 2 pixels at 4 bytes each need 16 bytes; 15 is one short, so the picture is refused.
    EXPECT_FALSE(Sprites::Register("broken", 2, 2, std::vector<uint8_t>(15)));
    EXPECT_FALSE(Sprites::LoadPng("missing", "/nonexistent/coin.png"));
    const std::vector<std::string> errors = log.Texts();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("/nonexistent/coin.png"), std::string::npos);

    EXPECT_TRUE(Sprites::Register("dot", 1, 1, {255, 0, 0, 255}));
    // Keeps the number rather than the pointer, since the next Register changes what is stored
    // under this name.
    const uint64_t v = Sprites::Find("dot")->version;
    EXPECT_TRUE(Sprites::Register("dot", 1, 1, {0, 255, 0, 255}));
    EXPECT_GT(Sprites::Find("dot")->version, v);  // the painter uploads it again
}
