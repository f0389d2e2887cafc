#pragma once
// The placement of an interface element inside its parent's rectangle.
//
// Units are canvas units (see Canvas): y points up, x right. The anchors are fractions of the
// parent's rectangle (0,0 lower left, 1,1 upper right). With both anchors at one point the element
// has the fixed size `sizeDelta`; with anchors apart it stretches, and `sizeDelta` is added to the
// anchor span (so anchors 0..1 with sizeDelta (-20, -20) leave a 10-unit margin all round). The
// pivot (a fraction of the element's own rectangle) sits at the point between the anchors that the
// pivot picks, moved by `anchoredPosition`. The object's Transform local scale (x, y) scales the
// element and its children about the pivot; the Transform's position and rotation are not used.
//
// Rectangles are computed on demand from the parent chain, so the fields may be set at any time.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
  public:
    // ---- Authored layout ----
    glm::vec2 anchorMin{0.5f, 0.5f};      ///< fraction of the parent's rectangle
    glm::vec2 anchorMax{0.5f, 0.5f};      ///< fraction of the parent's rectangle
    glm::vec2 pivot{0.5f, 0.5f};          ///< fraction of this rectangle
    glm::vec2 anchoredPosition{0.0f};     ///< canvas units, pivot relative to its anchor point
    glm::vec2 sizeDelta{100.0f, 100.0f};  ///< canvas units, added to the anchor span

    /// Both anchors at one point.
    void SetAnchor(glm::vec2 anchor) { anchorMin = anchorMax = anchor; }
    /// Anchors 0..1 (fill the parent) with an inset of `margin` units on every side.
    void Stretch(float margin = 0.0f);
    glm::vec2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 p) { anchoredPosition = p; }

    // ---- Computed placement ----

    /// The rectangle in this element's own frame: origin at the pivot, before any scale.
    UiRect LocalRect() const;
    /// Width and height in this element's own units (before scale).
    glm::vec2 Size() const { return LocalRect().Size(); }
    /// Own frame to canvas units, through every ancestor's placement and scale.
    UiMapping WorldMapping() const;
    /// The rectangle in canvas units, scaled.
    UiRect WorldRect() const;
    /// The pivot's position in canvas units.
    glm::vec2 WorldPosition() const;
    /// Moves the element (through anchoredPosition) so that its pivot lands on `p`.
    void SetWorldPosition(glm::vec2 p);

    /// The nearest RectTransform above this one, up to the canvas root's (nullptr for the root).
    RectTransform* ParentRect() const;
    /// The canvas this element belongs to: the nearest Canvas on this object or above it.
    Canvas* GetCanvas() const;

    /// One step of the layout: the mapping and own rectangle of a child whose parent has
    /// `parentRect` (in the parent's own frame) and `parentMapping`.
    void ComputeFromParent(const UiRect& parentRect, const UiMapping& parentMapping,
                           UiRect& outRect, UiMapping& outMapping) const;

  private:
    void Placement(UiRect& rect, UiMapping& mapping) const;
};

}  // namespace engine
