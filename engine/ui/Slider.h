#pragma once
// A horizontal value bar between minValue and maxValue. The fill rectangle's right anchor and the
// handle's anchors follow the normalized value; dragging or pressing on the slider sets it.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerReceiver.h"

namespace engine {

class RectTransform;

class Slider : public Component, public PointerReceiver {
  public:
    void OnCreate() override;

    // ---- Authored ----
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;      ///< values round to integers
    Ref<RectTransform> fillRect;    ///< stretched from the left to the value
    Ref<RectTransform> handleRect;  ///< placed at the value
    bool interactable = true;

    float Value() const { return value; }
    /// Clamps to minValue..maxValue, moves the fill and handle, and calls the listeners when the
    /// value changed.
    void SetValue(float v);
    /// The same without calling the listeners.
    void SetValueWithoutNotify(float v);
    /// 0..1 between minValue and maxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void AddListener(std::function<void(float)> listener);
    void RemoveAllListeners();

    // ---- PointerReceiver ----
    bool WantsDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

  private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(glm::vec2 position);

    float value = 0.0f;
    std::vector<std::function<void(float)>> listeners;
};

}  // namespace engine
