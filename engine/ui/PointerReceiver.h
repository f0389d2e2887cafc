#pragma once
// The pointer events an interface component can take (Button, Slider, ScrollView). The UI input
// system hit-tests each pointer every frame and sends the events to the nearest receiver on the
// hit graphic's object or above it.
//
// Per pointer: Enter/Exit as the topmost receiver under it changes; Down when pressed; then, if it
// moves more than the drag threshold, BeginDrag/Drag/EndDrag to the nearest receiver that wants
// drags; Up on release to the receiver that took the Down; Click when released over that same
// receiver and no other receiver took the drag.

#include <glm/glm.hpp>

namespace engine {

struct PointerEvent {
    int pointerId = 0;              ///< 0 the mouse, 1.. touches
    glm::vec2 position{0.0f};       ///< canvas units
    glm::vec2 delta{0.0f};          ///< canvas units moved since the last event
    glm::vec2 pressPosition{0.0f};  ///< canvas units where it went down
};

class PointerReceiver {
  public:
    virtual ~PointerReceiver() = default;
    virtual void OnPointerEnter(const PointerEvent& /*e*/) {}
    virtual void OnPointerExit(const PointerEvent& /*e*/) {}
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    virtual void OnPointerClick(const PointerEvent& /*e*/) {}
    /// True when this receiver takes drags (BeginDrag/Drag/EndDrag).
    virtual bool WantsDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEvent& /*e*/) {}
    virtual void OnDrag(const PointerEvent& /*e*/) {}
    virtual void OnEndDrag(const PointerEvent& /*e*/) {}
};

}  // namespace engine
