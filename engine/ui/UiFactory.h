#pragma once
// Helpers that build common interface objects in code: a canvas, a plain rectangle, a text, an
// image, a button with a label, a slider and a horizontal scroll view. Each returns the main
// component; the object is named `name` and placed under `parent`.

#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace engine {

class World;
class SceneObject;
class Canvas;
class RectTransform;
class Text;
class Image;
class Button;
class Slider;
class ScrollView;

class UiFactory {
  public:
    /// A root object with a Canvas and a RectTransform that spans it.
    static Canvas& CreateCanvas(World& world, std::string name, int sortOrder = 0);
    /// An empty element: anchors at `anchor`, given size and position.
    static RectTransform& CreateRect(SceneObject& parent, std::string name,
                                     glm::vec2 anchor = {0.5f, 0.5f},
                                     glm::vec2 size = {100.0f, 100.0f},
                                     glm::vec2 position = {0.0f, 0.0f});
    static Text& CreateText(SceneObject& parent, std::string name, std::string_view text,
                            float fontSize = 32.0f, glm::vec2 anchor = {0.5f, 0.5f},
                            glm::vec2 size = {300.0f, 50.0f}, glm::vec2 position = {0.0f, 0.0f});
    static Image& CreateImage(SceneObject& parent, std::string name, std::string_view sprite,
                              glm::vec4 color, glm::vec2 anchor = {0.5f, 0.5f},
                              glm::vec2 size = {100.0f, 100.0f}, glm::vec2 position = {0.0f, 0.0f});
    /// An image with a Button and a centred label child named "Text" (no label when empty).
    static Button& CreateButton(SceneObject& parent, std::string name, std::string_view label,
                                glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 size = {220.0f, 70.0f},
                                glm::vec2 position = {0.0f, 0.0f});
    /// A bar with children "Background", "Fill Area/Fill" and (when `withHandle`) "Handle".
    static Slider& CreateSlider(SceneObject& parent, std::string name,
                                glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 size = {400.0f, 24.0f},
                                glm::vec2 position = {0.0f, 0.0f}, bool withHandle = false);
    /// A viewport (masked) with a "Content" child anchored to its left edge, `contentWidth` wide.
    static ScrollView& CreateScrollView(SceneObject& parent, std::string name, glm::vec2 anchor,
                                        glm::vec2 size, glm::vec2 position, float contentWidth);
};

}  // namespace engine
