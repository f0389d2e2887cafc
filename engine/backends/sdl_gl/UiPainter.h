#pragma once
// Draws every canvas of a world with OpenGL ES 3.0, after the 3D pass, into the current context:
// images (solid, pictures, filled bars and radial fills), texts from a FreeType glyph atlas,
// particles, with alpha blending, canvas groups, button tints and rectangle masks (scissor).
// Quads are batched into one vertex buffer and drawn in as few calls as the texture changes allow;
// those that could change no pixel (masked away, off the screen, transparent) are left out.
//
// Call Draw once per frame with the drawable size in pixels, or Prepare before the 3D pass and
// Submit after it to let the 3D pass lay the plain colours that span the screen's width over the
// view (see ViewBands): a crash's wash or a backdrop then costs no fragments of its own, and an
// opaque one spares drawing the view beneath at all. The first call sets up the GL objects, so the
// context must be current. Texts are laid out again only when they change.

#include <cstddef>
#include <memory>

#include "engine/backends/sdl_gl/ViewBands.h"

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

    /// Lays the interface out for a `width` x `height` frame, drawing nothing yet; also tells
    /// Canvas the screen size.
    void Prepare(World& world, int width, int height);
    /// What the prepared frame's plain colours across the screen make of the view under them,
    /// band by band: draw the view with it (a band that hides the view cleared to its colour),
    /// then Submit. Valid until the next Prepare.
    const ViewBands& ViewCover() const;
    /// Draws the prepared frame over a view drawn with ViewCover(), leaving out the colours it
    /// holds and whatever an opaque one hides; the rest is drawn as they make it look.
    void Submit();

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
