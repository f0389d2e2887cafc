#pragma once
// The pointer hit test against every canvas of a world. A graphic is hit when it is enabled, a
// raycast target, on an active object, inside every RectMask above it, under no canvas group that
// stops raycasts, and its scaled rectangle contains the point. Alpha does not matter: a clear
// image still catches the pointer (panels use one to block what lies behind them).

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class World;
class Graphic;
class Canvas;

struct UiHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    glm::vec2 position{0.0f};  ///< the point in that canvas's units
};

class UiRaycaster {
  public:
    /// Every graphic under the screen point (pixels, origin bottom left, y up), topmost first.
    /// `results` is cleared first; its storage is reused.
    static void RaycastAll(const World& world, glm::vec2 screenPixels, std::vector<UiHit>& results);
    /// The topmost graphic under the point, or an empty hit.
    static UiHit RaycastTop(const World& world, glm::vec2 screenPixels);
    /// True when any graphic is under the point.
    static bool IsPointerOverUi(const World& world, glm::vec2 screenPixels);

    /// The canvases of the world in drawing order (lowest sort order first).
    static void CanvasesInOrder(const World& world, std::vector<Canvas*>& out);
};

}  // namespace engine
