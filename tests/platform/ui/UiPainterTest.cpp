// Draws interface trees into an offscreen framebuffer of a hidden window and reads the pixels
// back. Needs a display (Xvfb will do); without one the tests skip.

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/backends/sdl_gl/ScreenRects.h"
#include "engine/backends/sdl_gl/UiGlyphAtlas.h"
#include "engine/backends/sdl_gl/UiPainter.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UiFactory.h"

using namespace engine;

namespace {

class GlContext {
  public:
    bool Open(int width, int height) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window = SDL_CreateWindow("ui", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return false;
        context = SDL_GL_CreateContext(window);
        if (!context) return false;
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colour);
        return Target(width, height);
    }
    /// Draws into a colour target of this size from now on (the context stays).
    bool Target(int width, int height) {
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glViewport(0, 0, width, height);
        w = width;
        h = height;
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~GlContext() {
        if (context) {
            glDeleteFramebuffers(1, &fbo);
            glDeleteRenderbuffers(1, &colour);
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Clear(glm::vec3 c) {
        glClearColor(c.x, c.y, c.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // RGBA rows bottom first, as GL reads them (pixel (x, y) with y up, like canvas units here)
    void Read() {
        pixels.resize(size_t(w) * h * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glm::ivec3 At(int x, int y) const {
        const uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Written when LANESPLIT_UI_SHOT names a file, to look at the result.
    void SaveIfAsked() const {
        const char* path = std::getenv("LANESPLIT_UI_SHOT");
        if (!path) return;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = w;
        image.height = h;
        image.format = PNG_FORMAT_RGBA;
        // a negative stride tells libpng the bottom row comes first in memory
        png_image_write_to_file(&image, path, 0, pixels.data(), -w * 4, nullptr);
    }
    const std::vector<uint8_t>& Pixels() const { return pixels; }
    int w = 0, h = 0;

  private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint fbo = 0, colour = 0;
    std::vector<uint8_t> pixels;
};

class Painter : public ::testing::Test {
  protected:
    void SetUp() override {
        Statics::ResetAll();
        if (!gl.Open(1280, 720))
            GTEST_SKIP() << "no display or no GLES 3.0 context: " << SDL_GetError();
        canvas = &UiFactory::CreateCanvas(world, "Canvas");
    }
    void Draw() {
        gl.Clear({0.0f, 0.0f, 0.0f});
        painter.Draw(world, gl.w, gl.h);
        gl.Read();
    }
    SceneObject& Root() { return canvas->GetObject(); }
    // bright pixels (any channel above 128) in [x0, x1) x [y0, y1)
    int Bright(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += glm::any(glm::greaterThan(gl.At(x, y), glm::ivec3(128)));
        return n;
    }

    GlContext gl;
    World world;
    Canvas* canvas = nullptr;
    UiPainter painter;
};

}  // namespace

TEST_F(Painter, ImagesFillsAndAlphaLandWhereTheLayoutSays) {
    UiFactory::CreateImage(Root(), "Red", "", {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f},
                           {100.0f, 100.0f}, {100.0f, 100.0f});
    Image& bar = UiFactory::CreateImage(Root(), "Bar", "", {0.0f, 1.0f, 0.0f, 1.0f}, {0.5f, 0.5f},
                                        {400.0f, 40.0f});
    bar.type = ImageType::Filled;
    bar.SetFillAmount(0.5f);
    Image& dial = UiFactory::CreateImage(Root(), "Dial", "", {0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f},
                                         {200.0f, 200.0f}, {-200.0f, -200.0f});
    dial.type = ImageType::Filled;
    dial.fillMethod = FillMethod::Radial360;
    dial.SetFillAmount(0.25f);  // clockwise from the top: the upper right quarter
    Image& ghost = UiFactory::CreateImage(Root(), "Ghost", "", {1.0f, 1.0f, 1.0f, 0.5f},
                                          {0.0f, 1.0f}, {100.0f, 100.0f}, {100.0f, -100.0f});
    (void)ghost;
    Draw();
    gl.SaveIfAsked();

    EXPECT_EQ(gl.At(100, 100), glm::ivec3(255, 0, 0));
    EXPECT_EQ(gl.At(160, 100), glm::ivec3(0, 0, 0));
    EXPECT_EQ(gl.At(500, 360), glm::ivec3(0, 255, 0));  // the filled half, from the left
    EXPECT_EQ(gl.At(700, 360), glm::ivec3(0, 0, 0));
    EXPECT_EQ(gl.At(1080 + 50, 520 + 50), glm::ivec3(0, 0, 255));  // dial centre (1080, 520)
    EXPECT_EQ(gl.At(1080 - 50, 520 + 50), glm::ivec3(0, 0, 0));
    EXPECT_EQ(gl.At(1080 + 50, 520 - 50), glm::ivec3(0, 0, 0));
    const glm::ivec3 half = gl.At(100, 620);
    EXPECT_NEAR(half.x, 128, 2);
    EXPECT_LE(painter.DrawCalls(), 2);
}

TEST_F(Painter, TextsAreDrawnAndLaidOutAgainOnlyWhenTheyChange) {
    Text& speed =
        UiFactory::CreateText(Root(), "Speed", "123 KM/H", 48.0f, {0.5f, 0.5f}, {400.0f, 80.0f});
    Draw();
    EXPECT_EQ(painter.TextLayouts(), 1);
    const int inside = Bright(440, 320, 840, 400);
    EXPECT_GT(inside, 300);
    EXPECT_EQ(Bright(0, 0, 400, 300), 0);
    // centred: about as much ink left of the middle as right of it
    const int left = Bright(440, 320, 640, 400), right = Bright(640, 320, 840, 400);
    EXPECT_NEAR(double(left) / inside, 0.5, 0.12);

    Draw();
    speed.SetText("123 KM/H");
    Draw();
    EXPECT_EQ(painter.TextLayouts(), 0);

    // a drop shadow is drawn under the glyphs, offset, without laying the text out again
    Image& backdrop = UiFactory::CreateImage(Root(), "Backdrop", "", {0.5f, 0.5f, 0.5f, 1.0f},
                                             {0.5f, 0.5f}, {400.0f, 80.0f});
    speed.GetObject().SetParent(&backdrop.GetObject(), false);  // draw the text over the backdrop
    speed.shadow = true;
    speed.shadowColor = {0.0f, 0.0f, 0.0f, 1.0f};
    Draw();
    EXPECT_EQ(painter.TextLayouts(), 0);
    int dark = 0;
    for (int y = 320; y < 400; ++y)
        for (int x = 440; x < 840; ++x) dark += gl.At(x, y).x < 40;
    EXPECT_GT(dark, inside / 4);
    speed.shadow = false;
    speed.GetObject().SetParent(&Root(), false);
    backdrop.GetObject().SetActive(false);
    speed.SetText("7 KM/H");
    Draw();
    EXPECT_EQ(painter.TextLayouts(), 1);
    EXPECT_LT(Bright(440, 320, 840, 400), inside);
    (void)right;
}

TEST_F(Painter, LayoutScalesFromTheReferenceResolutionTo4K) {
    UiFactory::CreateImage(Root(), "Corner", "", {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.0f},
                           {100.0f, 50.0f}, {-70.0f, 45.0f});
    // at 1280x720 the corner spans x 1160..1260, y 20..70
    Draw();
    EXPECT_EQ(Bright(1160, 20, 1260, 70), 100 * 50);
    EXPECT_EQ(Bright(0, 0, 1280, 720), 100 * 50);

    // same context, a 3840x2160 target: everything three times larger, same place
    ASSERT_TRUE(gl.Target(3840, 2160));
    gl.Clear({0.0f, 0.0f, 0.0f});
    painter.Draw(world, gl.w, gl.h);
    gl.Read();
    const auto white = [&](int x, int y) { return gl.At(x, y).x > 128; };
    EXPECT_TRUE(white(3480 + 1, 60 + 1));
    EXPECT_TRUE(white(3780 - 1, 210 - 1));
    EXPECT_FALSE(white(3480 - 2, 100));
    EXPECT_FALSE(white(3780 + 2, 100));
}

TEST_F(Painter, ScrollViewContentIsClippedToItsViewport) {
    ScrollView& scroll =
        UiFactory::CreateScrollView(Root(), "Scroll", {0.5f, 0.5f}, {400.0f, 100.0f}, {}, 1200.0f);
    Image& strip =
        UiFactory::CreateImage(scroll.content->GetObject(), "Strip", "", glm::vec4(1.0f));
    strip.Rect()->Stretch();
    Draw();
    EXPECT_EQ(Bright(0, 0, 1280, 720), 400 * 100);
    EXPECT_EQ(Bright(440, 310, 840, 410), 400 * 100);
}

TEST_F(Painter, APressedButtonIsDrawnSmallerAndTinted) {
    Button& button = UiFactory::CreateButton(Root(), "Go", "", {0.5f, 0.5f}, {200.0f, 100.0f});
    button.GetComponent<Image>()->SetSprite("");
    button.GetComponent<Image>()->SetColor(glm::vec4(1.0f));
    Draw();
    const int normal = Bright(0, 0, 1280, 720);
    EXPECT_EQ(normal, 200 * 100);
    button.OnPointerDown({});
    Draw();
    EXPECT_LT(Bright(0, 0, 1280, 720), normal * 0.95);
    EXPECT_NEAR(gl.At(640, 360).x, 255 * button.pressedColor.x, 2);
}

TEST_F(Painter, AFullOverlayDrawsInAFewCallsAndASteadyFrameLaysNothingOut) {
    Image& top = UiFactory::CreateImage(Root(), "TopBar", "", {0.05f, 0.07f, 0.12f, 0.85f},
                                        {0.5f, 1.0f}, {0.0f, 90.0f});
    top.Rect()->anchorMin = {0.0f, 1.0f};
    top.Rect()->anchorMax = {1.0f, 1.0f};
    top.Rect()->pivot = {0.5f, 1.0f};
    Text& distance = UiFactory::CreateText(top.GetObject(), "Distance", "DISTANCE 1.25 KM", 34.0f,
                                           {0.0f, 0.5f}, {420.0f, 60.0f}, {230.0f, 0.0f});
    distance.SetAlignment(TextAnchor::MiddleLeft);
    distance.SetBold(true);
    Text& speed = UiFactory::CreateText(top.GetObject(), "Speed", "187 KM/H", 40.0f, {1.0f, 0.5f},
                                        {300.0f, 60.0f}, {-170.0f, 0.0f});
    speed.SetAlignment(TextAnchor::MiddleRight);
    Slider& progress =
        UiFactory::CreateSlider(Root(), "Progress", {0.5f, 1.0f}, {500.0f, 22.0f}, {0.0f, -130.0f});
    progress.SetValue(0.62f);
    Image& timer = UiFactory::CreateImage(Root(), "Timer", "ring", {1.0f, 0.8f, 0.2f, 1.0f},
                                          {0.5f, 0.5f}, {160.0f, 160.0f}, {0.0f, 60.0f});
    timer.type = ImageType::Filled;
    timer.fillMethod = FillMethod::Radial360;
    timer.SetFillAmount(0.7f);
    UiFactory::CreateText(timer.GetObject(), "Seconds", "7", 64.0f, {0.5f, 0.5f}, {160.0f, 160.0f})
        .SetBold(true);
    UiFactory::CreateButton(Root(), "Left", "<", {0.0f, 0.0f}, {150.0f, 150.0f}, {110.0f, 110.0f});
    UiFactory::CreateButton(Root(), "Right", ">", {0.0f, 0.0f}, {150.0f, 150.0f}, {290.0f, 110.0f});
    UiFactory::CreateButton(Root(), "Brake", "BRAKE", {1.0f, 0.0f}, {190.0f, 110.0f},
                            {-330.0f, 90.0f});
    UiFactory::CreateButton(Root(), "Gas", "GAS", {1.0f, 0.0f}, {190.0f, 150.0f},
                            {-120.0f, 110.0f});
    Text& wrapped =
        UiFactory::CreateText(Root(), "Objective", "RIDE 2.50 KMs TO COMPLETE THE LEVEL!", 30.0f,
                              {0.5f, 0.5f}, {360.0f, 120.0f}, {0.0f, -140.0f});
    wrapped.SetColor({1.0f, 1.0f, 1.0f, 0.9f});
    world.Step(1.0f / 60);
    Toast::Show("Not Enough Coins!.");

    Draw();
    gl.SaveIfAsked();
    EXPECT_GT(painter.TextLayouts(), 5);
    const int calls = painter.DrawCalls();
    EXPECT_LT(calls, int(world.FindObjectsOfType<Graphic>().size()));

    // the wrapped objective (box x 460..820, y 160..280) takes two lines centred on the box
    const int upper = Bright(460, 220, 820, 280), lower = Bright(460, 160, 820, 220);
    EXPECT_GT(upper, 500);
    EXPECT_GT(lower, 500);
    const int leftHalf = Bright(460, 160, 640, 280), rightHalf = Bright(640, 160, 820, 280);
    EXPECT_NEAR(double(leftHalf) / (leftHalf + rightHalf), 0.5, 0.1);

    speed.SetText("187 KM/H");
    Draw();
    EXPECT_EQ(painter.TextLayouts(), 0);
    EXPECT_EQ(painter.DrawCalls(), calls);
}

TEST_F(Painter, RunsOfTheSameKindShareOneDrawCall) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&, int)> make;
    };
    const Case cases[] = {
        {"solid images",
         [](SceneObject& p, int i) {
             UiFactory::CreateImage(p, "I", "", glm::vec4(1.0f), {0.0f, 0.0f}, {10.0f, 10.0f},
                                    {10.0f + 12 * i, 10.0f});
         }},
        {"one sprite",
         [](SceneObject& p, int i) {
             UiFactory::CreateImage(p, "S", "circle", glm::vec4(1.0f), {0.0f, 0.0f}, {10.0f, 10.0f},
                                    {10.0f + 12 * i, 30.0f});
         }},
        {"texts",
         [](SceneObject& p, int i) {
             UiFactory::CreateText(p, "T", "42", 12.0f, {0.0f, 0.0f}, {20.0f, 14.0f},
                                   {10.0f + 22 * i, 60.0f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& group = UiFactory::CreateRect(Root(), c.name).GetObject();
        group.GetComponent<RectTransform>()->Stretch();
        for (int i = 0; i < 40; ++i) c.make(group, i);
        Draw();
        EXPECT_EQ(painter.DrawCalls(), 1);
        EXPECT_EQ(painter.Quads(), c.name == std::string("texts") ? 80 : 40);
        world.Destroy(group);
    }
}

// A quad that cannot change a pixel is not drawn, nor does it keep the quads around it from
// sharing a draw: each case puts one between a picture and a square at the screen's right edge,
// lying over that square's box, which would otherwise have to be drawn apart from the first one.
TEST_F(Painter, QuadsThatShowNothingAreLeftOut) {
    const glm::vec4 white{1.0f};
    UiFactory::CreateImage(Root(), "First", "", white, {0, 0}, {40, 40}, {100, 100});
    UiFactory::CreateImage(Root(), "Picture", "circle", white, {0, 0}, {40, 40}, {300, 100});
    SceneObject& slot = UiFactory::CreateRect(Root(), "Slot").GetObject();
    slot.GetComponent<RectTransform>()->Stretch();
    // x 1250..1290: a quarter of it off the screen
    UiFactory::CreateImage(Root(), "Edge", "", white, {0, 0}, {40, 40}, {1270, 400});
    Draw();
    const int draws = painter.DrawCalls();
    ASSERT_EQ(draws, 2);  // the squares together, the picture
    const std::vector<uint8_t> alone = gl.Pixels();

    // a 200 x 100 viewport at x 500..700, y 350..450, its content starting at its left edge
    const auto scrolled = [](SceneObject& p, std::string_view sprite, glm::vec2 at) {
        ScrollView& scroll =
            UiFactory::CreateScrollView(p, "Scroll", {0, 0}, {200, 100}, {600, 400}, 1200.0f);
        UiFactory::CreateImage(scroll.content->GetObject(), "Q", sprite, glm::vec4(1.0f), {0, 0},
                               {40, 40}, at);
    };
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> make;
        int moreDraws;
        int shown;  // pixels of the viewport it lights
    };
    const Case cases[] = {
        {"masked away",
         [&](SceneObject& p) {
             scrolled(p, "circle", {770, 50});
         },
         0, 0},
        {"off the screen",
         [&](SceneObject& p) {
             UiFactory::CreateImage(p, "Q", "circle", white, {0, 0}, {40, 40}, {1300, 400});
         },
         0, 0},
        {"transparent once its group's alpha is applied",
         [&](SceneObject& p) {
             p.AddComponent<CanvasGroup>().alpha = 0.001f;  // rounds to 0 of 255
             UiFactory::CreateImage(p, "Q", "circle", white, {0, 0}, {40, 40}, {1270, 400});
         },
         0, 0},
        {"half masked: the half inside the viewport",
         [&](SceneObject& p) {
             scrolled(p, "", {200, 50});
         },
         1, 20 * 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& group = UiFactory::CreateRect(slot, c.name).GetObject();
        group.GetComponent<RectTransform>()->Stretch();
        c.make(group);
        Draw();
        EXPECT_EQ(painter.DrawCalls(), draws + c.moreDraws);
        EXPECT_EQ(Bright(500, 350, 700, 450), c.shown);
        if (c.shown == 0) {
            EXPECT_TRUE(gl.Pixels() == alone);
        }
        EXPECT_EQ(Bright(700, 350, 1250, 450), 0);  // nothing spills past the viewport
        world.Destroy(group);
    }
}

// Draws of different kinds that touch no pixel in common are drawn in whichever order batches
// best; where one lies over another, the later stays on top.
TEST_F(Painter, KindsTakeTurnsInOneDrawEachUnlessTheyOverlap) {
    const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1}, white{1.0f};
    struct Probe {
        glm::ivec2 at;
        glm::ivec3 colour;
    };
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> make;
        int drawCalls;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"a row of cards: a picture, a plain square and a label each",
         [&](SceneObject& p) {
             for (int i = 0; i < 6; ++i) {
                 const glm::vec2 at{100.0f + 150 * i, 300.0f};  // the card's centre
                 UiFactory::CreateImage(p, "Card", "circle", red, {0, 0}, {120, 120}, at);
                 UiFactory::CreateImage(p, "Mark", "", white, {0, 0}, {20, 20},
                                        at + glm::vec2(0, 30));
                 UiFactory::CreateText(p, "Name", "88", 20.0f, {0, 0}, {60, 24},
                                       at - glm::vec2(0, 30));
             }
         },
         3,
         {{{100, 330}, {255, 255, 255}}, {{850, 330}, {255, 255, 255}}, {{870, 330}, {255, 0, 0}}}},
        {"a picture over a square over the same picture",
         [&](SceneObject& p) {
             UiFactory::CreateImage(p, "Under", "circle", red, {0, 0}, {120, 120}, {100, 300});
             UiFactory::CreateImage(p, "Square", "", white, {0, 0}, {60, 60}, {100, 300});
             UiFactory::CreateImage(p, "Over", "circle", blue, {0, 0}, {40, 40}, {100, 300});
         },
         3,
         {{{100, 300}, {0, 0, 255}}, {{75, 300}, {255, 255, 255}}, {{50, 300}, {255, 0, 0}}}},
        {"a picture beside a square that lies over the first picture",
         [&](SceneObject& p) {
             UiFactory::CreateImage(p, "First", "circle", red, {0, 0}, {120, 120}, {100, 300});
             UiFactory::CreateImage(p, "Square", "", white, {0, 0}, {60, 60}, {100, 300});
             UiFactory::CreateImage(p, "Beside", "circle", blue, {0, 0}, {120, 120}, {400, 300});
         },
         2,
         {{{100, 300}, {255, 255, 255}}, {{400, 300}, {0, 0, 255}}, {{50, 300}, {255, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& group = UiFactory::CreateRect(Root(), c.name).GetObject();
        group.GetComponent<RectTransform>()->Stretch();
        c.make(group);
        Draw();
        EXPECT_EQ(painter.DrawCalls(), c.drawCalls);
        for (const Probe& probe : c.probes)
            EXPECT_EQ(gl.At(probe.at.x, probe.at.y), probe.colour)
                << "at " << probe.at.x << ", " << probe.at.y;
        world.Destroy(group);
    }
}

// Glyphs too big to share the atlas with the rest make it start over in the middle of a frame;
// a text drawn before and after comes out the same, with nothing left of the old glyphs.
TEST_F(Painter, TextsComeOutTheSameAfterTheGlyphAtlasStartsOver) {
    Text& label = UiFactory::CreateText(Root(), "Label", "LANESPLIT 42", 40.0f, {0.5f, 0.5f},
                                        {500.0f, 80.0f});
    // scaled, so that the glyphs are sampled between texels
    label.GetObject().GetTransform().SetLocalScale({1.37f, 1.37f, 1.0f});
    Draw();
    const int ink = Bright(390, 320, 890, 400);
    ASSERT_GT(ink, 500);
    const std::vector<uint8_t> before = gl.Pixels();

    LogCapture log;
    // glyphs about a quarter of the atlas's side: a few dozen of them cannot fit
    const float huge = UiGlyphAtlas::atlasSize / 3.0f;
    Text& poster = UiFactory::CreateText(Root(), "Poster", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
                                         huge, {0.5f, 0.0f}, {20000.0f, huge * 1.5f});
    Draw();
    EXPECT_FALSE(log.Texts("ui").empty());
    poster.GetObject().SetActive(false);
    label.SetText("LANESPLIT 42 ");  // laid out again from the atlas as it is now
    Draw();
    EXPECT_EQ(Bright(390, 320, 890, 400), ink);
    // the same glyphs from their new places in the atlas: only the rounding of sampling differs
    int worst = 0;
    for (size_t i = 0; i < before.size(); ++i)
        worst = std::max(worst, std::abs(int(gl.Pixels()[i]) - int(before[i])));
    EXPECT_LE(worst, 1);
}

// A picture of opaque white only draws as its colour, in the same call as plain colour images;
// once it is replaced by a picture with a pattern, the pattern shows.
TEST_F(Painter, PlainWhitePicturesDrawAsTheirColourUntilTheyChange) {
    Sprites::Register("card", 2, 1, std::vector<uint8_t>(8, 255));
    const char* sprites[] = {"", "white", "card"};
    for (int i = 0; i < 6; ++i)
        UiFactory::CreateImage(Root(), "I", sprites[i % 3], {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f},
                               {100.0f, 100.0f}, {60.0f + 110 * i, 60.0f});
    Draw();
    EXPECT_EQ(painter.DrawCalls(), 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(gl.At(60 + 110 * i, 60), glm::ivec3(0, 255, 0)) << i;

    // left half black, right half white: the card's image turns dark on its left
    Sprites::Register("card", 2, 1, {0, 0, 0, 255, 255, 255, 255, 255});
    Draw();
    EXPECT_GT(painter.DrawCalls(), 1);
    for (int i : {2, 5}) {
        EXPECT_EQ(gl.At(60 + 110 * i - 40, 60), glm::ivec3(0, 0, 0)) << i;
        EXPECT_EQ(gl.At(60 + 110 * i + 40, 60), glm::ivec3(0, 255, 0)) << i;
    }
    EXPECT_EQ(gl.At(60 + 110 * 1 - 40, 60), glm::ivec3(0, 255, 0));
}

// A picture drawn smaller than its texels reads its mip levels, one drawn at least at its size
// its first level alone: a checkerboard of single texels averages to grey when shrunk, however
// large the other images of its batch are, and keeps its squares when enlarged.
TEST_F(Painter, PicturesReadTheirMipLevelsOnlyWhereDrawnSmaller) {
    std::vector<uint8_t> checker(64 * 64 * 4, 255);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if ((x + y) % 2)
                for (int k = 0; k < 3; ++k) checker[(y * 64 + x) * 4 + k] = 0;
    ASSERT_TRUE(Sprites::Register("checker", 64, 64, checker));
    struct Case {
        const char* name;
        float size;       // px a side, at (200, 200) from the lower left
        float neighbour;  // px a side of an image before it in the same batch, 0 for none
    } cases[] = {
        {"shrunk alone", 20, 0}, {"shrunk after an enlarged one", 20, 300}, {"enlarged", 256, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SceneObject*> made;
        if (c.neighbour > 0)
            made.push_back(&UiFactory::CreateImage(Root(), "Big", "checker", glm::vec4(1.0f),
                                                   {0.0f, 0.0f}, glm::vec2(c.neighbour),
                                                   {800.0f, 360.0f})
                                .GetObject());
        made.push_back(&UiFactory::CreateImage(Root(), "Checker", "checker", glm::vec4(1.0f),
                                               {0.0f, 0.0f}, glm::vec2(c.size), {200.0f, 200.0f})
                            .GetObject());
        Draw();
        EXPECT_EQ(painter.DrawCalls(), 1);
        int low = 255, high = 0;
        const int half = int(c.size / 2) - 2;
        for (int y = 200 - half; y < 200 + half; ++y)
            for (int x = 200 - half; x < 200 + half; ++x) {
                low = std::min(low, gl.At(x, y).x);
                high = std::max(high, gl.At(x, y).x);
            }
        if (c.size < 64) {
            EXPECT_NEAR(low, 128, 3);
            EXPECT_NEAR(high, 128, 3);
        } else {
            EXPECT_LT(low, 80);
            EXPECT_GT(high, 175);
        }
        for (SceneObject* o : made) world.Destroy(*o);
        world.Step(1.0f / 60);
    }
}

// The first frame draws plain colours through the glyph atlas's full block, later ones without a
// texture: the pixels must not tell the two apart, whatever the alpha and whatever text is near.
TEST_F(Painter, PlainColoursLookTheSameInTheFirstFrameAsLater) {
    const glm::vec4 colours[] = {
        {0.2f, 0.6f, 1.0f, 1.0f}, {1.0f, 0.3f, 0.1f, 0.5f}, {0.9f, 0.9f, 0.2f, 0.2f}};
    for (int i = 0; i < 3; ++i)
        UiFactory::CreateImage(Root(), "I", "", colours[i], {0.0f, 0.0f}, {200.0f, 120.0f},
                               {150.0f + 250 * i, 200.0f});
    UiFactory::CreateText(Root(), "T", "Lanesplit", 60, {0.0f, 0.0f}, {600.0f, 100.0f},
                          {400.0f, 220.0f});
    Draw();
    const std::vector<uint8_t> first = gl.Pixels();
    EXPECT_EQ(gl.At(150, 200), glm::ivec3(51, 153, 255));
    Draw();
    EXPECT_EQ(gl.Pixels(), first);
}

TEST_F(Painter, SlicedImagesKeepTheirCornersWhateverTheirShape) {
    // a wide rounded panel: 12-pixel border of the built-in picture, 2 units per pixel = 24-unit
    // corners
    Image& panel = UiFactory::CreateImage(Root(), "Panel", "rounded", glm::vec4(1.0f), {0.5f, 0.5f},
                                          {600.0f, 100.0f});
    panel.type = ImageType::Sliced;
    panel.sliceScale = 2.0f;
    Draw();
    gl.SaveIfAsked();
    // panel spans x 340..940, y 310..410
    EXPECT_LT(gl.At(341, 311).x, 40);  // the very corner is cut away
    EXPECT_LT(gl.At(939, 409).x, 40);
    // the straight edges start a corner radius in (two pixels inside their soft edge)
    EXPECT_GT(gl.At(340 + 24, 312).x, 200);
    EXPECT_GT(gl.At(342, 360).x, 200);
    EXPECT_GT(gl.At(640, 360).x, 250);
    // stretched instead, the corner would reach 600 * 0.35 / 2 = 105 units along the long edge
    panel.type = ImageType::Simple;
    Draw();
    EXPECT_LT(gl.At(340 + 24, 311).x, 40);
}

// A sliced panel lower than its picture's middle is tall draws that middle from the picture's
// smaller levels, which are plain only as far from the middle's edge as their texels reach. A
// rounded panel's middle comes out as its colour all over; a picture with a black ring two
// texels outside its middle shows the ring's trace along the middle's edge once it is drawn
// smaller, as a drawing from the picture does, and not before.
TEST_F(Painter, SlicedPanelsDrawnSmallerThanTheirPictureKeepTheirMiddle) {
    std::vector<uint8_t> ringed(64 * 64 * 4, 255);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (std::min({x, y, 63 - x, 63 - y}) == 10)
                for (int k = 0; k < 3; ++k) ringed[(size_t(y) * 64 + x) * 4 + k] = 0;
    ASSERT_TRUE(Sprites::Register("ringed", 64, 64, ringed, 12));
    const glm::vec4 colour{0.2f, 0.4f, 0.8f, 1.0f};
    const glm::ivec3 want{51, 102, 204};
    const struct {
        const char* sprite;
        float height;  // units, 1 a pixel; the middle's 40 texels over height - 2 x 16.8
        bool traced;   // the ring shows along the middle's edge
    } cases[] = {{"rounded", 90.0f, false},
                 {"rounded", 60.0f, false},
                 {"rounded", 55.0f, false},
                 {"ringed", 90.0f, false},
                 {"ringed", 60.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + " " + std::to_string(int(c.height)) + " high");
        Image& panel = UiFactory::CreateImage(Root(), "Panel", c.sprite, colour, {0.5f, 0.5f},
                                              {400.0f, c.height});
        panel.type = ImageType::Sliced;
        panel.sliceScale = 1.4f;
        Draw();
        const int low = int(std::ceil(360 - c.height / 2 + 16.8f));
        const int high = int(std::floor(360 + c.height / 2 - 16.8f));
        int off = 0;  // pixels of the middle not in the colour
        for (int y = low; y < high; ++y)
            for (int x = 460; x < 820; x += 7)
                for (int k = 0; k < 3; ++k) off += std::abs(gl.At(x, y)[k] - want[k]) > 1;
        if (c.traced)
            EXPECT_GT(off, 0);
        else
            EXPECT_EQ(off, 0);
        if (std::string(c.sprite) == "rounded") {
            EXPECT_LT(gl.At(441, int(361 - c.height / 2)).z, 40) << "the corner is cut away";
        }
        world.Destroy(panel.GetObject());
        world.Step(1.0f / 60);
    }
}

// A full-screen plain colour left to the 3D pass (Prepare, the view drawn as ViewCover says,
// Submit) must give the picture that blending it over the view gives (Draw), whatever lies
// under and over it; only colours that really cover the screen are left out.
TEST_F(Painter, FullScreenColoursLeftToTheViewLookAsIfBlendedOverIt) {
    const glm::vec3 view{0.2f, 0.6f, 0.9f};  // what the 3D pass would draw
    SceneObject* group = nullptr;            // the case's own, stretched over the screen
    auto image = [&group](const char* name, const char* sprite, glm::vec4 color, glm::vec2 size) {
        Image& i = UiFactory::CreateImage(*group, name, sprite, color, {0.5f, 0.5f}, size);
        i.raycastTarget = false;
        return &i;
    };
    auto wash = [&](const char* name, glm::vec4 color, float clearOfTop = 0.0f) {
        RectTransform& rect = *image(name, "white", color, {0.0f, 0.0f})->Rect();
        rect.Stretch(0.0f);
        rect.sizeDelta.y = -clearOfTop;
        rect.pivot.y = 0.0f;
    };
    struct Case {
        const char* name;
        std::function<void()> build;
        bool hides;
        float keep;  // of the view at the screen's middle, when it shows
        size_t bands = 1;
    } cases[] = {
        {"a crash's wash between the riding screen and a panel",
         [&] {
             image("Under", "", {1.0f, 0.9f, 0.1f, 1.0f}, {300.0f, 300.0f});
             wash("Wash", {0.55f, 0.02f, 0.02f, 0.45f});
             image("Over", "rounded", {0.05f, 0.07f, 0.12f, 0.92f}, {200.0f, 200.0f});
         },
         false, 0.55f},
        {"two washes, one over the other",
         [&] {
             wash("Red", {1.0f, 0.0f, 0.0f, 0.5f});
             image("Between", "", {0.0f, 1.0f, 0.0f, 0.5f}, {300.0f, 300.0f});
             wash("Dim", {0.0f, 0.0f, 0.0f, 0.5f});
         },
         false, 0.25f},
        {"an opaque backdrop over an image it hides",
         [&] {
             image("Hidden", "", {1.0f, 0.0f, 1.0f, 1.0f}, {300.0f, 300.0f});
             wash("Backdrop", {0.04f, 0.05f, 0.09f, 1.0f});
             image("Card", "", {0.13f, 0.15f, 0.2f, 1.0f}, {200.0f, 200.0f});
         },
         true, 0.0f},
        {"a dim short of the screen's edges is drawn as usual",
         [&] {
             image("Box", "white", {0.0f, 0.0f, 0.0f, 0.6f}, {1200.0f, 700.0f});
         },
         false, 1.0f},
        {"a wash clear of a band at the top, under a box across the band's edge",
         [&] {
             image("Across", "", {1.0f, 0.9f, 0.1f, 1.0f}, {300.0f, 740.0f});
             wash("Wash", {0.55f, 0.02f, 0.02f, 0.45f}, 50.0f);
             image("Over", "rounded", {0.05f, 0.07f, 0.12f, 0.92f}, {200.0f, 200.0f});
         },
         false, 0.55f, 2},
        {"a backdrop over a wash clear of the top",
         [&] {
             wash("Wash", {0.55f, 0.02f, 0.02f, 0.45f}, 50.0f);
             wash("Backdrop", {0.04f, 0.05f, 0.09f, 0.8f});
         },
         false, 0.11f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group = &UiFactory::CreateRect(Root(), c.name).GetObject();
        group->GetComponent<RectTransform>()->Stretch();
        c.build();
        gl.Clear(view);
        painter.Draw(world, gl.w, gl.h);
        gl.Read();
        // in the middle, over the screen's edge, inside the top band and either side of its edge
        const glm::ivec2 at[] = {{640, 360}, {20, 20},   {640 - 120, 360}, {640 - 170, 360 + 170},
                                 {20, 700},  {640, 700}, {640, 669},       {640, 670}};
        std::vector<glm::ivec3> points;
        for (glm::ivec2 p : at) points.push_back(gl.At(p.x, p.y));

        painter.Prepare(world, gl.w, gl.h);
        const ViewBands& cover = painter.ViewCover();
        EXPECT_EQ(cover.Hides(), c.hides);
        EXPECT_EQ(cover.Bands().size(), c.bands);
        const ViewTint middle = cover.Meeting(360, 361)[0].tint;
        EXPECT_NEAR(middle.keep, c.keep, 0.01f);
        glEnable(GL_SCISSOR_TEST);
        for (const ViewBand& band : cover.Bands()) {
            glScissor(0, band.y0, gl.w, band.y1 - band.y0);
            gl.Clear(band.tint.Hides() ? band.tint.add : band.tint.Apply(view));
        }
        glDisable(GL_SCISSOR_TEST);
        painter.Submit();
        gl.Read();
        for (size_t i = 0; i < std::size(at); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(gl.At(at[i].x, at[i].y)[k], points[i][k], 2) << "point " << i;
        world.Destroy(*group);
        world.Step(1.0f / 60);  // gone before the next case is drawn
    }
}

// A large picture is drawn as the plain colour where its middle is opaque white, and from the
// picture around that: the same look, with no seam where the two meet, and only where the
// picture really is plain.
TEST_F(Painter, LargePicturesLookTheSameAroundTheirPlainMiddle) {
    std::vector<uint8_t> dotted(64 * 64 * 4, 255);  // white with a black 4x4 dot in the middle
    for (int y = 30; y < 34; ++y)
        for (int x = 30; x < 34; ++x)
            for (int k = 0; k < 3; ++k) dotted[(y * 64 + x) * 4 + k] = 0;
    ASSERT_TRUE(Sprites::Register("dotted", 64, 64, dotted));
    const glm::vec4 colour{0.2f, 0.4f, 0.8f, 1.0f};
    const glm::ivec3 want{51, 102, 204};
    struct Case {
        const char* name;
        const char* sprite;
        ImageType type;
        bool dotAtCentre;
    } cases[] = {{"a stretched rounded panel", "rounded", ImageType::Simple, false},
                 {"a sliced rounded panel", "rounded", ImageType::Sliced, false},
                 {"a picture whose middle is not plain", "dotted", ImageType::Simple, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // spans x 320..960, y 80..640
        Image& panel = UiFactory::CreateImage(Root(), "Panel", c.sprite, colour, {0.5f, 0.5f},
                                              {640.0f, 560.0f});
        panel.type = c.type;
        Draw();
        if (c.dotAtCentre) {
            EXPECT_LT(gl.At(640, 360).z, 40) << "the dot";
        } else {
            for (int x = 340; x < 940; x += 3)
                for (int k = 0; k < 3; ++k) ASSERT_NEAR(gl.At(x, 360)[k], want[k], 1) << x;
            for (int y = 100; y < 620; y += 3)
                for (int k = 0; k < 3; ++k) ASSERT_NEAR(gl.At(640, y)[k], want[k], 1) << y;
            EXPECT_LT(gl.At(321, 81).z, 40) << "the corner is cut away";
        }
        if (c.type == ImageType::Simple && !c.dotAtCentre) {
            EXPECT_LT(gl.At(320 + 24, 81).z, 40) << "the stretched corner reaches far";
        }
        world.Destroy(panel.GetObject());
        world.Step(1.0f / 60);
    }
}

// A picture whose middle is one colour other than white (a tinted rounded panel) draws that
// middle as a plain colour only where the product with the image's colour is exact in a byte; it
// must come out as the picture times the colour either way.
TEST_F(Painter, ColouredPicturesLookTheSameAroundTheirPlainMiddle) {
    const SpritePicture* rounded = Sprites::Find("rounded");
    ASSERT_NE(rounded, nullptr);
    std::vector<uint8_t> tinted = rounded->rgba;  // (255, 102, 204) where the shape is
    for (size_t i = 0; i < tinted.size(); i += 4) {
        tinted[i + 1] = uint8_t(tinted[i + 1] * 0.4f);
        tinted[i + 2] = uint8_t(tinted[i + 2] * 0.8f);
    }
    ASSERT_TRUE(Sprites::Register("tinted", 64, 64, tinted, rounded->border));
    const struct {
        const char* name;
        glm::vec4 colour;
        glm::ivec3 want;
    } cases[] = {
        {"in white: the picture's own colour", glm::vec4(1.0f), {255, 102, 204}},
        {"red scaled where the picture's red is full", {0.2f, 1.0f, 1.0f, 1.0f}, {51, 102, 204}},
        {"green scaled where neither is full", {1.0f, 0.5f, 1.0f, 1.0f}, {255, 51, 204}},
    };
    for (const auto& c : cases)
        for (const ImageType type : {ImageType::Simple, ImageType::Sliced}) {
            SCOPED_TRACE(std::string(c.name) +
                         (type == ImageType::Simple ? ", stretched" : ", sliced"));
            // spans x 320..960, y 80..640
            Image& panel = UiFactory::CreateImage(Root(), "Panel", "tinted", c.colour, {0.5f, 0.5f},
                                                  {640.0f, 560.0f});
            panel.type = type;
            Draw();
            for (int x = 340; x < 940; x += 3)
                for (int k = 0; k < 3; ++k) ASSERT_NEAR(gl.At(x, 360)[k], c.want[k], 1) << x;
            for (int y = 100; y < 620; y += 3)
                for (int k = 0; k < 3; ++k) ASSERT_NEAR(gl.At(640, y)[k], c.want[k], 1) << y;
            EXPECT_LT(gl.At(321, 81).x, 40) << "the corner is cut away";
            world.Destroy(panel.GetObject());
            world.Step(1.0f / 60);
        }
}

// A large opaque plain panel hides what lies under it: the view, which is left a hole where it
// need not be drawn, and the pictures drawn before it; never what is drawn after it, nor a pixel
// of what shows around its edges. Once it goes, everything under it shows again.
TEST_F(Painter, AnOpaquePanelHidesTheViewAndThePicturesUnderItAndNothingElse) {
    const glm::vec3 view{0.2f, 0.6f, 0.9f};   // what the 3D pass would draw
    const glm::vec3 unset{1.0f, 0.0f, 1.0f};  // the screen where no one draws
    auto picture = [](const char* name, glm::u8vec4 texel) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {texel.x, texel.y, texel.z, texel.w});
        ASSERT_TRUE(Sprites::Register(name, 4, 4, rgba));
    };
    picture("red", {255, 0, 0, 255});
    picture("green", {0, 255, 0, 255});
    // red x 390..890, y 210..510 under the panel (x 340..940.6, y 234.8..485.2), green over it
    Image& under = UiFactory::CreateImage(Root(), "Under", "red", glm::vec4(1), {0.5f, 0.5f},
                                          {500.0f, 300.0f});
    Image& panel = UiFactory::CreateImage(Root(), "Panel", "", {0.0f, 0.0f, 1.0f, 1.0f},
                                          {0.5f, 0.5f}, {600.6f, 250.4f}, {0.3f, 0.0f});
    UiFactory::CreateImage(Root(), "Over", "green", glm::vec4(1), {0.5f, 0.5f}, {100.0f, 100.0f});
    under.raycastTarget = panel.raycastTarget = false;
    const auto inside = [](int x, int y, glm::vec2 lo, glm::vec2 hi) {
        return x + 0.5f > lo.x && x + 0.5f < hi.x && y + 0.5f > lo.y && y + 0.5f < hi.y;
    };
    const auto expected = [&](int x, int y, bool withPanel) -> glm::ivec3 {
        if (inside(x, y, {590, 310}, {690, 410})) return {0, 255, 0};
        if (withPanel && inside(x, y, {340.0f, 234.8f}, {940.6f, 485.2f})) return {0, 0, 255};
        if (inside(x, y, {390, 210}, {890, 510})) return {255, 0, 0};
        return glm::ivec3(glm::round(view * 255.0f));
    };
    // The view drawn as the 3D pass does: in each band, but for the holes.
    const auto frame = [&] {
        painter.Prepare(world, gl.w, gl.h);
        const ViewBands& cover = painter.ViewCover();
        gl.Clear(unset);
        glEnable(GL_SCISSOR_TEST);
        for (const ViewBand& band : cover.Bands()) {
            ScreenRects shown({0, band.y0, gl.w, band.y1});
            for (const PixelRect& hole : cover.Holes()) shown.Cut(hole);
            for (const PixelRect& r : shown.Rects()) {
                glScissor(r.x0, r.y0, r.Width(), r.Height());
                gl.Clear(band.tint.Apply(view));
            }
        }
        glDisable(GL_SCISSOR_TEST);
        painter.Submit();
        gl.Read();
        return cover.Holes().size();
    };
    const auto expectPicture = [&](bool withPanel) {
        for (int y = 0; y < gl.h; ++y)
            for (int x = 0; x < gl.w; ++x)
                for (int k = 0; k < 3; ++k)
                    ASSERT_NEAR(gl.At(x, y)[k], expected(x, y, withPanel)[k], 1) << x << ", " << y;
    };
    // the red picture is opaque and plain too: its middle cuts a hole of its own
    EXPECT_EQ(frame(), 2u) << "the panel and the red picture cut holes in the view";
    expectPicture(true);
    gl.Clear(view);
    painter.Draw(world, gl.w, gl.h);
    gl.Read();
    expectPicture(true);

    world.Destroy(panel.GetObject());
    world.Step(1.0f / 60);
    EXPECT_EQ(frame(), 1u) << "the red picture's hole alone";
    expectPicture(false);
}
