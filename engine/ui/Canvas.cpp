/*
 * Converts between screen pixels and canvas units, using a screen size and a top inset shared by
 * all canvases. The setters clamp the size to at least 1x1, so the logarithms in ScaleFactor get
 * positive input.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Statics.h"

namespace engine {

namespace {
StaticValue<glm::ivec2> screenSize{glm::ivec2(1280, 720)};
StaticValue<float> topInset{0.0f};
}  // namespace

float Canvas::ScaleFactor() const {
    const glm::vec2 screen = glm::vec2(ScreenSize());
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // At 1920x720 against 1280x720 with match 0.5, the logs are 0.585 and 0, so the scale is
    // 2^0.292, about 1.22.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

UiRect Canvas::Rect() const {
    glm::vec2 pixels = glm::vec2(ScreenSize());
    // With y up from the bottom, a smaller height lowers the top edge; ScaleFactor still uses the
    // full screen.
    if (sortOrder < topInsetBelowSortOrder) pixels.y = std::max(pixels.y - *topInset, 1.0f);
    return {{0.0f, 0.0f}, pixels / ScaleFactor()};
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 pixels) const {
    return pixels / ScaleFactor();
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 units) const {
    return units * ScaleFactor();
}

void Canvas::SetScreenSize(int width, int height) {
    *screenSize = glm::ivec2(std::max(width, 1), std::max(height, 1));
}

glm::ivec2 Canvas::ScreenSize() {
    return *screenSize;
}

void Canvas::SetTopInset(float pixels) {
    *topInset = std::max(pixels, 0.0f);
}

float Canvas::TopInset() {
    return *topInset;
}

}  // namespace engine
