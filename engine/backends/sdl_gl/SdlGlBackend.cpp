#include "engine/backends/sdl_gl/SdlGlBackend.h"

#include <algorithm>
#include <vector>

#include "engine/backends/sdl_gl/UiPainter.h"
#include "engine/core/Log.h"
#include "engine/render/PngFile.h"

namespace engine {

SdlGlBackend::SdlGlBackend() = default;
SdlGlBackend::~SdlGlBackend() {
    scaledTarget.reset();
    uiPainter.reset();
    renderer.reset();
    window.Close();
}

void SdlGlBackend::SetReleaseUploadedMeshes(bool release) {
    releaseUploadedMeshes = release;
    if (renderer) renderer->SetReleaseUploadedMeshes(release);
}

bool SdlGlBackend::Open(const SdlWindow::Settings& settings, std::string& error) {
    if (!window.Open(settings, error)) return false;
    renderer = std::make_unique<GlRenderer>();
    if (!renderer->Initialize()) {
        error = "the OpenGL ES 3.0 context cannot run the game's shaders (see the log above)";
        renderer.reset();
        window.Close();
        return false;
    }
    renderer->SetReleaseUploadedMeshes(releaseUploadedMeshes);
    uiPainter = std::make_unique<UiPainter>();
    Log::Info("render", "Drawing with {}.", GlRenderer::RendererName());
    return true;
}

void SdlGlBackend::SetResolutionScale(float scale) {
    resolutionScale = std::clamp(scale, 0.25f, 1.0f);
}

void SdlGlBackend::LastViewSize(int& width, int& height) const {
    width = viewWidth;
    height = viewHeight;
}

void SdlGlBackend::DrawView(World& world, int width, int height, const ViewBands& bands) {
    viewWidth = width;
    viewHeight = height;
    if (resolutionScale < 1.0f) {
        if (!scaledTarget) scaledTarget = std::make_unique<GlScaledTarget>();
        GlScaledTarget::ScaledSize(width, height, resolutionScale, viewWidth, viewHeight);
        if (scaledTarget->Bind(viewWidth, viewHeight)) {
            renderer->Render(world, viewWidth, viewHeight, bands.Scaled(height, viewHeight));
            scaledTarget->Present(width, height);
            return;
        }
        resolutionScale = 1.0f;  // the driver said why, once
        viewWidth = width;
        viewHeight = height;
    }
    scaledTarget.reset();
    renderer->Render(world, width, height, bands);
}

int SdlGlBackend::UiDrawCalls() const {
    return uiPainter ? uiPainter->DrawCalls() : 0;
}

void SdlGlBackend::OnPresent(World& world) {
    if (!window.IsOpen() || !renderer) return;
    int width = 0, height = 0;
    window.DrawableSize(width, height);
    if (width <= 0 || height <= 0) return;  // minimised
    // From the second frame on, the 3D shaders that a title card does not draw are built (once;
    // later calls return at once): the first frame reaches the screen without waiting for them,
    // and a scene with a camera finds them ready.
    if (framesPresented++ > 0) renderer->Prepare();
    // the interface first, so that the view is drawn as its full-screen colours leave it
    uiPainter->Prepare(world, width, height);
    const ViewBands& cover = uiPainter->ViewCover();
    if (cover.Hides())
        renderer->Render(world, width, height, cover);  // clears each band to its colour
    else
        DrawView(world, width, height, cover);
    uiPainter->Submit();
    if (!screenshotPath.empty()) {
        std::vector<uint8_t> rgba;
        renderer->ReadPixels(width, height, rgba);
        screenshotWritten = PngFile::Write(screenshotPath, width, height, rgba);
        if (screenshotWritten) Log::Info("render", "Screenshot written to '{}'.", screenshotPath);
        screenshotPath.clear();
    }
    window.Swap();
}

}  // namespace engine
