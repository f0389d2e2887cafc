#pragma once
// Muffles the sound of the AudioSource on the same object: frequencies above the cutoff fade.

#include "engine/core/Component.h"

namespace engine {

class AudioLowPassFilter : public Component {
public:
    /// Hz, 10 to 22000.
    float CutoffFrequency() const { return cutoffFrequency; }
    void SetCutoffFrequency(float hz);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Notify();

    float cutoffFrequency = 5000.0f;  // Hz
};

}  // namespace engine
