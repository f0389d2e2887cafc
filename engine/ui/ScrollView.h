#pragma once
// A horizontal scroll view: `content` (usually wider than `viewport`) slides inside `viewport`
// when dragged. The normalized position is 0 with the content's left edge at the viewport's left
// edge and 1 with its right edge at the viewport's right edge; dragging stops at both ends.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerReceiver.h"

namespace engine {

class RectTransform;

class ScrollView : public Component, public PointerReceiver {
  public:
    // ---- Authored ----
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  ///< this object's own RectTransform when empty
    bool interactable = true;

    /// 0..1 as described above; 0 when the content is not wider than the viewport.
    float HorizontalNormalizedPosition() const;
    /// Clamps to 0..1 and moves the content's anchored x.
    void SetHorizontalNormalizedPosition(float t);

    // ---- PointerReceiver ----
    bool WantsDrag() const override { return interactable; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

  private:
    RectTransform* Viewport() const;
    /// Content left edge minus viewport left edge (canvas units) and the scrollable width.
    bool Measure(float& offset, float& range) const;
};

}  // namespace engine
