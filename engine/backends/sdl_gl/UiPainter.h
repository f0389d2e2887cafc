#pragma once
// Draws every canvas of a world with OpenGL ES 3.0, after the 3D pass, into the current context:
// images (solid, pictures, filled bars and radial fills), texts from a FreeType glyph atlas,
// particles, with alpha blending, canvas groups, button tints and rectangle masks (scissor).
// Quads are batched into one vertex buffer and drawn in as few calls as the texture changes allow.
//
// Call Draw once per frame with the drawable size in pixels; the first call sets up the GL
// objects, so the context must be current. Texts are laid out again only when they change.

#include <cstddef>
#include <memory>

namespace engine {

class World;

class UiPainter {
  public:
    UiPainter();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    /// Draws the interface over whatever is in the framebuffer; also tells Canvas the screen size.
    void Draw(World& world, int width, int height);

    /// Figures of the last Draw.
    int DrawCalls() const;
    int Quads() const;
    /// Texts laid out again in the last Draw (0 in a steady frame).
    int TextLayouts() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
