/*
 * Tests how the canvas scale and the anchors, pivots and parent scales turn into rectangles. The
 * canvas works in its own units, 1280x720 at the reference size, and its scale factor converts
 * them to pixels. Expected values are worked out by hand for the reference size, where units and
 * pixels agree, and multiplied for larger screens.
 */
#include <glm/gtc/epsilon.hpp>

#include "UiFixture.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
// The element's rectangle in screen pixels: left, bottom, right, top (y up from the bottom).
glm::vec4 PixelRect(const Canvas& canvas, const RectTransform& rect) {
    const UiRect r = rect.WorldRect();
    const glm::vec2 a = canvas.CanvasToScreen(r.min), b = canvas.CanvasToScreen(r.max);
    return {a.x, a.y, b.x, b.y};
}

void ExpectNear(glm::vec4 actual, glm::vec4 expected) {
    // The component number in the message tells which edge is off: 0 left, 1 bottom, 2 right, 3
    // top.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 0.01f) << "component " << i;
}
}  // namespace

TEST(CanvasScale, FollowsTheScreenBlendedBetweenWidthAndHeight) {
    struct Case {
        const char* name;
        int width, height;
        float match, scale;
    };
    // The scale is (width / 1280)^(1 - match) * (height / 720)^match. For 2560x720 the ratios are
    // 2 and 1, so halfway gives the square root of 2, where a plain average would give 1.5. In
    // portrait the ratios 0.5625 and 1.7778 multiply to 1.
    const Case cases[] = {
        {"reference size", 1280, 720, 0.5f, 1.0f},
        {"1080p", 1920, 1080, 0.5f, 1.5f},
        {"4K", 3840, 2160, 0.5f, 3.0f},
        {"ultrawide, width only", 2560, 720, 0.0f, 2.0f},
        {"ultrawide, height only", 2560, 720, 1.0f, 1.0f},
        {"ultrawide, halfway in log space", 2560, 720, 0.5f, 1.41421356f},
        {"portrait phone", 720, 1280, 0.5f, 1.0f},
    };
    Statics::ResetAll();
    World world;
    Canvas& canvas = UiFactory::CreateCanvas(world, "Canvas");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One canvas serves all cases, so it has to follow a change of screen size or match
        // without being rebuilt.
        Canvas::SetScreenSize(c.width, c.height);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        // Whatever the blend, the canvas covers the full screen width: its width in units times
        // the scale is the width in pixels.
        EXPECT_NEAR(canvas.Rect().Width() * canvas.ScaleFactor(), c.width, 0.01f);
    }
}

class Layout : public UiFixture {};

TEST_F(Layout, AnchorsPlaceElementsAtBothResolutions) {
    // A corner badge, a stretched panel with margins and a top bar; 1280x720 and 4K must give the
    // same picture, three times larger.
    RectTransform& badge =
        UiFactory::CreateRect(Root(), "Badge", {1.0f, 0.0f}, {200.0f, 100.0f}, {-20.0f, 20.0f});
    // With the pivot in its lower right corner, that corner lands at (1280 - 20, 20), and the
    // badge reaches 200 left and 100 up from there: 1060 to 1260 by 20 to 120.
    badge.pivot = {1.0f, 0.0f};
    RectTransform& panel = UiFactory::CreateRect(Root(), "Panel");
    panel.Stretch(40.0f);
    RectTransform& bar = UiFactory::CreateRect(Root(), "Bar", {0.5f, 1.0f}, {0.0f, 80.0f});
    // Anchors on both sides make the width relative to the parent, so the size of 0 means exactly
    // as wide as the canvas. The pivot on the top edge lets the 80 units hang down from 720 to
    // 640.
    bar.anchorMin = {0.0f, 1.0f};
    bar.anchorMax = {1.0f, 1.0f};
    bar.pivot = {0.5f, 1.0f};

    struct Case {
        int width, height;
        float k;
    };
    for (const Case c : {Case{1280, 720, 1.0f}, Case{3840, 2160, 3.0f}}) {
        SCOPED_TRACE(c.width);
        Canvas::SetScreenSize(c.width, c.height);
        ExpectNear(PixelRect(*canvas, badge), glm::vec4(1060, 20, 1260, 120) * c.k);
        ExpectNear(PixelRect(*canvas, panel), glm::vec4(40, 40, 1240, 680) * c.k);
        ExpectNear(PixelRect(*canvas, bar), glm::vec4(0, 640, 1280, 720) * c.k);
    }
}

TEST_F(Layout, WiderScreensKeepCornerElementsInTheirCorners) {
    Canvas::SetScreenSize(2560, 1080);  // 21:9; the canvas is wider than the reference
    RectTransform& badge =
        UiFactory::CreateRect(Root(), "Badge", {1.0f, 0.0f}, {200.0f, 100.0f}, {-20.0f, 20.0f});
    badge.pivot = {1.0f, 0.0f};
    // The width and height ratios differ here, 2 and 1.5, so the scale depends on the blend.
    // Reading it from the canvas keeps the expected margins right for any blend.
    const float s = canvas->ScaleFactor();
    const glm::vec4 px = PixelRect(*canvas, badge);
    EXPECT_NEAR(px.z, 2560 - 20 * s, 0.01f);
    EXPECT_NEAR(px.y, 20 * s, 0.01f);
    EXPECT_NEAR(px.z - px.x, 200 * s, 0.01f);
}

TEST_F(Layout, ChildrenFollowTheirParentsRectangleAndScale) {
    RectTransform& panel =
        UiFactory::CreateRect(Root(), "Panel", {0.5f, 0.5f}, {400.0f, 200.0f}, {100.0f, 0.0f});
    RectTransform& child =
        UiFactory::CreateRect(panel.GetObject(), "Child", {0.0f, 1.0f}, {50.0f, 50.0f});
    child.pivot = {0.0f, 1.0f};
    // panel spans x 540..940, y 260..460 (y up); the child sits in its upper left corner
    EXPECT_EQ(child.WorldRect().min, glm::vec2(540.0f, 410.0f));
    EXPECT_EQ(child.WorldRect().max, glm::vec2(590.0f, 460.0f));

    panel.GetObject().GetTransform().SetLocalScale(
        {2.0f, 0.5f, 1.0f});  // about the panel's pivot (740, 360)
    // Scaled to 800x100 about (740, 360), the panel spans x 340 to 1140 and y 310 to 410. The
    // child keeps to the upper left corner and becomes 100x25, so its lower edge is at 410 - 25 =
    // 385.
    EXPECT_EQ(panel.WorldRect().min, glm::vec2(340.0f, 310.0f));
    EXPECT_EQ(child.WorldRect().min, glm::vec2(340.0f, 385.0f));
    EXPECT_EQ(child.WorldRect().max, glm::vec2(440.0f, 410.0f));
    EXPECT_EQ(child.Size(), glm::vec2(50.0f, 50.0f));  // own units stay unscaled
}

TEST_F(Layout, SetWorldPositionLandsThePivotThroughAScaledParent) {
    RectTransform& panel = UiFactory::CreateRect(Root(), "Panel", {0.25f, 0.25f}, {300.0f, 300.0f});
    panel.GetObject().GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    RectTransform& child =
        UiFactory::CreateRect(panel.GetObject(), "Child", {0.0f, 0.0f}, {10.0f, 10.0f});
    // The position has to be taken back through the parent's scale. The panel is centred on (320,
    // 180) and 600 wide once scaled, so its lower left corner is at (20, -120). The child's
    // anchored offset is then (780, 620) / 2 = (390, 310).
    child.SetWorldPosition({800.0f, 500.0f});
    EXPECT_NEAR(child.WorldPosition().x, 800.0f, 1e-3f);
    EXPECT_NEAR(child.WorldPosition().y, 500.0f, 1e-3f);
    // and a sibling copied to that world position lands there too, whatever its anchors
    RectTransform& other =
        UiFactory::CreateRect(panel.GetObject(), "Other", {1.0f, 0.5f}, {10.0f, 10.0f});
    // This anchor is the middle of the panel's right edge, (620, 180), so the same conversion
    // gives a different offset: (255, 320) / 2 = (127.5, 160).
    other.SetWorldPosition(child.WorldPosition() + glm::vec2(75.0f, 0.0f));
    EXPECT_NEAR(other.WorldPosition().x, 875.0f, 1e-3f);
    EXPECT_NEAR(other.WorldPosition().y, 500.0f, 1e-3f);
}
