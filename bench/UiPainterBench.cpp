// Cost of the interface pass at 1280x720: a gameplay overlay (top bar, progress, timer, five
// buttons, wrapped objective, toast) drawn into an offscreen framebuffer, each frame finished
// with glFinish so the figure includes the rasterizer's work. Two cases: a steady frame, and a
// frame in which the distance and speed texts change (as they do while riding). Also counts
// heap allocations per frame. Needs a display (xvfb-run works):
//   xvfb-run -a -s "-screen 0 1280x720x24" env LP_NUM_THREADS=2 build/release/bench/UiPainterBench

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/support/HeapCounter.h"
#include "engine/backends/sdl_gl/UiPainter.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UiFactory.h"

namespace {

using namespace engine;

// The scene that the overlay cases draw. The two pointers refer to components made inside world,
// so they are good only as long as this Overlay lives.
struct Overlay {
    World world;
    Text* distance = nullptr;
    Text* speed = nullptr;

    Overlay() {
        Canvas& canvas = UiFactory::CreateCanvas(world, "Canvas");
        SceneObject& root = canvas.GetObject();
        Image& top = UiFactory::CreateImage(root, "TopBar", "", {0.05f, 0.07f, 0.12f, 0.85f},
                                            {0.5f, 1.0f}, {0.0f, 90.0f});
        // Anchors at x 0 and 1 stretch the bar across its parent, which is why the width passed
        // above is 0.
        top.Rect()->anchorMin = {0.0f, 1.0f};
        top.Rect()->anchorMax = {1.0f, 1.0f};
        top.Rect()->pivot = {0.5f, 1.0f};
        distance = &UiFactory::CreateText(top.GetObject(), "Distance", "0.00 KM", 34.0f,
                                          {0.0f, 0.5f}, {420.0f, 60.0f}, {230.0f, 0.0f});
        speed = &UiFactory::CreateText(top.GetObject(), "Speed", "0 KM/H", 40.0f, {1.0f, 0.5f},
                                       {300.0f, 60.0f}, {-170.0f, 0.0f});
        UiFactory::CreateSlider(root, "Progress", {0.5f, 1.0f}, {500.0f, 22.0f}, {0.0f, -130.0f})
            .SetValue(0.6f);
        Image& timer = UiFactory::CreateImage(root, "Timer", "ring", {1.0f, 0.8f, 0.2f, 1.0f},
                                              {0.5f, 0.5f}, {160.0f, 160.0f}, {0.0f, 60.0f});
        timer.type = ImageType::Filled;
        timer.fillMethod = FillMethod::Radial360;
        timer.SetFillAmount(0.7f);
        UiFactory::CreateText(timer.GetObject(), "Seconds", "7", 64.0f, {0.5f, 0.5f},
                              {160.0f, 160.0f});
        UiFactory::CreateButton(root, "Left", "<", {0.0f, 0.0f}, {150.0f, 150.0f},
                                {110.0f, 110.0f});
        UiFactory::CreateButton(root, "Right", ">", {0.0f, 0.0f}, {150.0f, 150.0f},
                                {290.0f, 110.0f});
        UiFactory::CreateButton(root, "Brake", "BRAKE", {1.0f, 0.0f}, {190.0f, 110.0f},
                                {-330.0f, 90.0f});
        UiFactory::CreateButton(root, "Gas", "GAS", {1.0f, 0.0f}, {190.0f, 150.0f},
                                {-120.0f, 110.0f});
        UiFactory::CreateButton(root, "Pause", "II", {0.0f, 1.0f}, {70.0f, 70.0f},
                                {60.0f, -130.0f});
        UiFactory::CreateText(root, "Objective", "RIDE 2.50 KMs TO COMPLETE THE LEVEL!", 30.0f,
                              {0.5f, 0.5f}, {360.0f, 120.0f}, {0.0f, -140.0f});
        // The world steps once here and not again: Frame only draws, so the timed loops leave the
        // cost of a world step out.
        world.Step(1.0f / 60);
        Toast::Show("Not Enough Coins!.");
    }
};

struct Gl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Returns false at the first SDL step that fails, and on each of those paths the context stays
    // null, which is what the cases test.
    bool Open() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        // The hidden window is there only to get a context; its 64x64 size does not limit the
        // drawing, which goes to the framebuffer made below.
        window = SDL_CreateWindow("ui bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window || !(context = SDL_GL_CreateContext(window))) return false;
        GLuint fbo = 0, rb = 0;
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1280, 720);
        // Stays bound when Open returns, and the cases do not bind it again before they clear and
        // draw.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
        glViewport(0, 0, 1280, 720);
        return true;
    }
};

// Gives every case the same context. The static locals make Open run on the first call only, so a
// failure is remembered and not retried, and the window and context are kept until the process
// ends.
Gl& Context() {
    static Gl gl;
    static bool ok = gl.Open();
    if (!ok) gl.window = nullptr;
    return gl;
}

void Frame(UiPainter& painter, Overlay& overlay) {
    glClear(GL_COLOR_BUFFER_BIT);
    // The size has to match the renderbuffer and the viewport set in Open.
    painter.Draw(overlay.world, 1280, 720);
    glFinish();
}

// The floor: clearing and finishing an empty frame.
void BM_ClearOnly(benchmark::State& state) {
    // With no current context the GL calls below could not run, so the case reports an error and
    // ends before its loop.
    if (!Context().context) return state.SkipWithError("no display or no GLES 3.0 context");
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
    }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMicrosecond);

// Draws the same unchanged overlay in each iteration, so the time above BM_ClearOnly is the cost
// of the interface pass itself.
void BM_SteadyOverlay(benchmark::State& state) {
    if (!Context().context) return state.SkipWithError("no display or no GLES 3.0 context");
    // The benchmark library may call this function several times while it searches for an
    // iteration count, so the statics are reset before each new Overlay.
    Statics::ResetAll();
    Overlay overlay;
    UiPainter painter;
    // Two frames are drawn before the count starts, to keep first-use allocations out of the
    // steady figure.
    Frame(painter, overlay);
    Frame(painter, overlay);
    const long before = bench::HeapCounter::Allocations();
    for (auto _ : state) Frame(painter, overlay);
    // An average over the whole loop: 5 allocations in 1000 frames show as 0.005, so a rare one
    // still keeps the figure above zero.
    state.counters["allocs/frame"] =
        double(bench::HeapCounter::Allocations() - before) / state.iterations();
    // Taken from the painter once after the loop and, unlike the allocations, not divided by the
    // iterations.
    state.counters["draw calls"] = painter.DrawCalls();
    state.counters["quads"] = painter.Quads();
}
BENCHMARK(BM_SteadyOverlay)->Unit(benchmark::kMicrosecond);

void BM_ChangingTexts(benchmark::State& state) {
    if (!Context().context) return state.SkipWithError("no display or no GLES 3.0 context");
    Statics::ResetAll();
    Overlay overlay;
    UiPainter painter;
    std::string text;
    // One buffer serves both texts; clear keeps its capacity, so formatting these short strings
    // adds no allocations to the count.
    text.reserve(32);
    int frame = 0;
    // Gives both texts a new value on each call. At frame 150 they read "1.50 KM" and "160 KM/H";
    // the speed runs from 100 to 189 and wraps round, while the distance keeps growing.
    const auto update = [&] {
        ++frame;
        text.clear();
        fmt::format_to(std::back_inserter(text), "{:.2f} KM", frame * 0.01);
        overlay.distance->SetText(text);
        text.clear();
        fmt::format_to(std::back_inserter(text), "{} KM/H", 100 + frame % 90);
        overlay.speed->SetText(text);
    };
    // 200 frames take the speed through all 90 of its values, and so through all ten digits,
    // before counting starts.
    for (int i = 0; i < 200; ++i) update(), Frame(painter, overlay);  // every glyph is in the atlas
    const long before = bench::HeapCounter::Allocations();
    // The update is inside the timed loop, so the figure includes formatting and SetText as well
    // as the drawing.
    for (auto _ : state) update(), Frame(painter, overlay);
    state.counters["allocs/frame"] =
        double(bench::HeapCounter::Allocations() - before) / state.iterations();
    state.counters["layouts/frame"] = painter.TextLayouts();
}
BENCHMARK(BM_ChangingTexts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
