#pragma once
// The root of an interface tree. Everything under a canvas is laid out in canvas units: the canvas
// spans the screen, and one unit is `ScaleFactor()` pixels. The scale follows the screen size
// against `referenceResolution`, blended between matching the width (0) and the height (1) in
// log space, so a layout authored for 1280x720 reads the same at 1920x1080 or 3840x2160 and keeps
// its proportions on other aspect ratios.
//
// Canvases draw in increasing `sortOrder` (ties in the order of their root objects); inside one
// canvas, parents draw before children and later siblings on top of earlier ones.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas : public Component {
  public:
    // ---- Authored ----
    glm::vec2 referenceResolution{1280.0f, 720.0f};  ///< pixels the layout was authored for
    float matchWidthOrHeight = 0.5f;                 ///< 0 follows the width, 1 the height
    int sortOrder = 0;  ///< higher draws later, on top, and is hit first

    /// Pixels per canvas unit at the current screen size.
    float ScaleFactor() const;
    /// The canvas rectangle in canvas units: (0,0) to the screen size over the scale factor.
    UiRect Rect() const;
    /// Converts a screen point in pixels (origin bottom left, y up, as engine Input reports it)
    /// to canvas units, and back.
    glm::vec2 ScreenToCanvas(glm::vec2 pixels) const;
    glm::vec2 CanvasToScreen(glm::vec2 units) const;

    /// The size of the drawing surface in pixels, shared by every canvas. The painter sets it
    /// each frame; headless runs keep the default 1280x720 unless a test sets another.
    static void SetScreenSize(int width, int height);
    static glm::ivec2 ScreenSize();

    /// Canvases below this sort order give up a band at the top of the screen while something
    /// above them holds it (a banner ad): their rectangle ends that many pixels lower, as an
    /// app's window does under a system bar. Those at or above it span the whole screen.
    static constexpr int topInsetBelowSortOrder = 180;
    /// Pixels of that band; 0 (the default) gives every canvas the whole screen.
    static void SetTopInset(float pixels);
    static float TopInset();
};

}  // namespace engine
