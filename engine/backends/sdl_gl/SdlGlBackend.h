#pragma once
// The desktop platform as one subsystem of the world: the window, the 3D pass and the interface
// pass. Pump events before each World::Step; in the world's present stage it draws the frame
// (3D first, at the resolution scale, then the interface painter over it at full size), takes a
// screenshot when one is asked for, and shows the frame. The interface is laid out before the
// 3D pass, which applies its full-screen colours to the view, or is skipped when one is opaque.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/backends/sdl_gl/GlRenderer.h"
#include "engine/backends/sdl_gl/GlScaledTarget.h"
#include "engine/backends/sdl_gl/SdlWindow.h"
#include "engine/core/Subsystem.h"
#include "engine/render/RenderStats.h"

namespace engine {

class InputSystem;
class UiPainter;

class SdlGlBackend : public Subsystem {
  public:
    SdlGlBackend();
    ~SdlGlBackend() override;

    /// Opens the window and prepares drawing. False, with `error` set, when it cannot.
    bool Open(const SdlWindow::Settings& settings, std::string& error);
    SdlWindow& Window() { return window; }

    /// Handles the window's events; false once it was asked to close.
    bool PumpEvents(InputSystem* input) { return window.PumpEvents(input); }

    /// Writes the next drawn frame to a PNG file.
    void RequestScreenshot(std::string path) { screenshotPath = std::move(path); }
    /// True once the requested screenshot was written; false while none was or it failed.
    bool ScreenshotWritten() const { return screenshotWritten; }

    /// The 3D view is drawn at this share of the window's pixels (0.25 to 1, clamped) and
    /// stretched over it; the interface stays at full size. 1 draws straight into the window.
    void SetResolutionScale(float scale);
    float ResolutionScale() const { return resolutionScale; }
    /// The size the last frame's 3D view was drawn at, px.
    void LastViewSize(int& width, int& height) const;

    /// See GlRenderer::SetReleaseUploadedMeshes; call before or after Open.
    void SetReleaseUploadedMeshes(bool release);

    /// Figures of the last frame's 3D pass.
    RenderStats LastFrame() const { return renderer ? renderer->LastFrame() : RenderStats(); }
    /// Draw calls of the last frame's interface pass.
    int UiDrawCalls() const;
    std::string RendererName() const { return GlRenderer::RendererName(); }

    void OnPresent(World& world) override;

  private:
    void DrawView(World& world, int width, int height, const ViewBands& bands);

    SdlWindow window;
    std::unique_ptr<GlRenderer> renderer;  // made and destroyed while the context lives
    std::unique_ptr<UiPainter> uiPainter;
    std::unique_ptr<GlScaledTarget> scaledTarget;  // while the scale is below 1
    float resolutionScale = 1.0f;
    bool releaseUploadedMeshes = false;
    int viewWidth = 0, viewHeight = 0;
    std::string screenshotPath;
    bool screenshotWritten = false;
    uint64_t framesPresented = 0;
};

}  // namespace engine
