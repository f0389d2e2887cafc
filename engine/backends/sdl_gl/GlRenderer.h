#pragma once
// The 3D pass with OpenGL ES 3.0 into the current context: every batch of the render queue drawn
// instanced with one shader (lambert sun + ambient + the headlight's cone + emission + a smooth
// distance fog, the world bend in the vertex stage), then the sky gradient behind everything, then
// the glow materials and the glow sprites added on top. Meshes are uploaded on first use and again
// when their version changes.
//
// Make the context current before Initialize and keep it current for every other call.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl_gl/ViewBands.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderStats.h"

namespace engine {

class World;

class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Checks the context and makes the buffers. False, with a log line, when the context
    /// offers no GLES 3.0.
    bool Initialize();
    /// Builds the shaders, unless built; the first Render with a camera does it otherwise. A
    /// frame without a camera (a title card) draws none of them, so a start can show its first
    /// frame first and build them after it. False, with a log line, when a shader does not build;
    /// the renderer then draws only the sky colour.
    bool Prepare();
    /// Clears and draws what the main camera of `world` sees into a `width` x `height`
    /// framebuffer, every colour as `tint` says the interface leaves it. Without a camera only
    /// the sky colour is drawn.
    void Render(const World& world, int width, int height, const ViewTint& tint = {});
    /// The same, each band of rows of `bands` as its tint says; a band that hides the view is
    /// cleared to its colour.
    void Render(const World& world, int width, int height, const ViewBands& bands);
    /// Clears a `width` x `height` framebuffer to `colour` and draws nothing: for a frame whose
    /// interface hides the view.
    void Clear(int width, int height, glm::vec3 colour);
    /// Figures of the last Render.
    RenderStats LastFrame() const;
    /// When set, a mesh gives its arrays up (Mesh::ReleaseArrays) once its GPU copy is made,
    /// so that the window holds each mesh once. Off by default: a test reads meshes after
    /// drawing them.
    void SetReleaseUploadedMeshes(bool release);
    const RenderQueue& Queue() const;

    /// The framebuffer as RGBA, top row first (call before the buffers are swapped).
    void ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;

    /// The GL renderer string ("llvmpipe (LLVM 15.0.6, 256 bits)", ...).
    static std::string RendererName();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
