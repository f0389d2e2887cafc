/*
 * Builds interface objects by stacking simple helpers on one another. CreateRect makes a placed
 * child object, CreateText and CreateImage add a graphic to one, and the button, slider and scroll
 * view are put together from those. CreateCanvas makes the root that the rest can hang under. The
 * world creates the objects, and callers receive references they can adjust further.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Both anchors share one point here, so sizeDelta is the element's full size and not a margin
// around a stretched area.
RectTransform& Place(SceneObject& object, glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchor(anchor);
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}
}  // namespace

Canvas& UiFactory::CreateCanvas(World& world, std::string name, int sortOrder) {
    SceneObject& object = world.CreateObject(std::move(name));
    auto& canvas = object.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    object.AddComponent<RectTransform>().Stretch();
    return canvas;
}

RectTransform& UiFactory::CreateRect(SceneObject& parent, std::string name, glm::vec2 anchor,
                                     glm::vec2 size, glm::vec2 position) {
    SceneObject& object = parent.GetWorld().CreateObject(std::move(name), &parent);
    return Place(object, anchor, size, position);
}

Text& UiFactory::CreateText(SceneObject& parent, std::string name, std::string_view text,
                            float fontSize, glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    RectTransform& rect = CreateRect(parent, std::move(name), anchor, size, position);
    auto& label = rect.GetObject().AddComponent<Text>(text);
    // Going through the setter means an unusable size is logged and the label keeps its default of
    // 32.
    label.SetFontSize(fontSize);
    return label;
}

Image& UiFactory::CreateImage(SceneObject& parent, std::string name, std::string_view sprite,
                              glm::vec4 color, glm::vec2 anchor, glm::vec2 size,
                              glm::vec2 position) {
    RectTransform& rect = CreateRect(parent, std::move(name), anchor, size, position);
    auto& image = rect.GetObject().AddComponent<Image>(sprite);
    image.SetColor(color);
    return image;
}

Button& UiFactory::CreateButton(SceneObject& parent, std::string name, std::string_view label,
                                glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    Image& image = CreateImage(parent, std::move(name), "rounded", {0.16f, 0.5f, 0.95f, 1.0f},
                               anchor, size, position);
    image.type = ImageType::Sliced;
    image.sliceScale = 1.4f;
    if (!label.empty()) {
        // The label scales with the button: the default height of 70 gives 70 * 0.42 = 29.4 units.
        Text& text = CreateText(image.GetObject(), "Text", label, size.y * 0.42f);
        text.Rect()->Stretch(6.0f);
        // Hits go to the image behind the label, which shares its object with the Button.
        text.raycastTarget = false;
        text.SetBold(true);
    }
    return image.GetObject().AddComponent<Button>();
}

Slider& UiFactory::CreateSlider(SceneObject& parent, std::string name, glm::vec2 anchor,
                                glm::vec2 size, glm::vec2 position, bool withHandle) {
    RectTransform& root = CreateRect(parent, std::move(name), anchor, size, position);
    SceneObject& object = root.GetObject();
    Image& background = CreateImage(object, "Background", "rounded", {0.1f, 0.1f, 0.12f, 0.8f});
    background.Rect()->Stretch();
    background.type = ImageType::Sliced;
    background.sliceScale = 8.0f;  // corners as round as the bar is high
    // The fill is anchored inside this inset area, so even a full bar leaves a 3-unit rim of
    // background. The slider moves the fill's right anchor between 0 and 1 of the area's width.
    RectTransform& area = CreateRect(object, "Fill Area");
    area.Stretch(3.0f);
    Image& fill = CreateImage(area.GetObject(), "Fill", "rounded", {0.25f, 0.85f, 0.35f, 1.0f});
    fill.Rect()->Stretch();
    fill.type = ImageType::Sliced;
    fill.sliceScale = 8.0f;
    fill.raycastTarget = false;
    auto& slider = object.AddComponent<Slider>();
    slider.fillRect = fill.Rect();
    if (withHandle) {
        // The handle hangs from the slider's root and not from the inset area, so its anchor
        // travels the whole width. The slider changes its anchor x alone, so the y of 0.5 set here
        // keeps it at mid-height. A bar 24 units high gets a handle 38.4 across.
        Image& handle = CreateImage(object, "Handle", "circle", {1.0f, 1.0f, 1.0f, 1.0f},
                                    {0.0f, 0.5f}, {size.y * 1.6f, size.y * 1.6f});
        slider.handleRect = handle.Rect();
    }
    // The rectangles were assigned after the component was added, so setting the current value
    // again is what positions them; at 0 the fill starts empty.
    slider.SetValueWithoutNotify(slider.Value());
    return slider;
}

ScrollView& UiFactory::CreateScrollView(SceneObject& parent, std::string name, glm::vec2 anchor,
                                        glm::vec2 size, glm::vec2 position, float contentWidth) {
    // The fully transparent image shows nothing but gives the whole view a surface for pointer
    // hits, so a drag can also begin in a gap between the content's elements.
    Image& view =
        CreateImage(parent, std::move(name), "", {0.0f, 0.0f, 0.0f, 0.0f}, anchor, size, position);
    SceneObject& object = view.GetObject();
    object.AddComponent<RectMask>();
    RectTransform& content = CreateRect(object, "Content");
    // Both x anchors sit on the left edge, so sizeDelta.x is the width itself, while the y anchors
    // span the viewport, so a sizeDelta.y of 0 means full height. The left pivot makes the content
    // start at the viewport's left edge and extend to the right.
    content.anchorMin = {0.0f, 0.0f};
    content.anchorMax = {0.0f, 1.0f};
    content.pivot = {0.0f, 0.5f};
    content.sizeDelta = {contentWidth, 0.0f};
    auto& scroll = object.AddComponent<ScrollView>();
    scroll.content = content;
    scroll.viewport = view.Rect();
    return scroll;
}

}  // namespace engine
