/*
 * Prepares and feeds two optional outputs of a windowed run: a trace file written through an
 * observer of the world's events, and PNG pictures requested from the backend. Each stays off
 * while its setting is empty. The constructor opens both, and a failure there is kept as text for
 * the caller to check.
 */
#include "app/RunCapture.h"

#include <fmt/format.h>

#include <filesystem>

#include "engine/backends/sdl_gl/SdlGlBackend.h"
#include "engine/core/World.h"

namespace app {

// The writer gets a null stream when no trace is asked for. Otherwise it gets the address of
// traceFile, which opens only in the body, before the observer exists.
RunCapture::RunCapture(Settings s, engine::World& w)
    : settings(std::move(s)), world(w), trace(settings.trace.empty() ? nullptr : &traceFile) {
    if (!settings.trace.empty()) {
        traceFile.open(settings.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) error = "cannot write the trace to '" + settings.trace + "'";
    }
    if (!settings.dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(settings.dir, ec);
        if (ec) error = "cannot make the capture folder '" + settings.dir + "': " + ec.message();
    }
    observer = std::make_unique<RunObserver>(world, trace);
}

RunCapture::~RunCapture() = default;

void RunCapture::BeforeRunFrame(int runFrame, engine::SdlGlBackend& backend) {
    // With every = 3, frames 0, 3 and 6 are kept. Zero or less counts as 1, which also avoids a
    // modulo by zero.
    if (settings.dir.empty() || runFrame % std::max(settings.every, 1) != 0) return;
    // the frame about to be drawn is the world's next one
    const uint64_t frame = world.GetTime().frameCount + 1;
    backend.RequestScreenshot(
        (std::filesystem::path(settings.dir) / fmt::format("frame-{:06d}.png", frame)).string());
}

void RunCapture::Finish() {
    if (observer) observer->WriteEnd();
}

}  // namespace app
