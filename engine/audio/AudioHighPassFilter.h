#pragma once
// Thins the sound of the AudioSource on the same object: frequencies below the cutoff fade.

#include "engine/core/Component.h"

namespace engine {

class AudioHighPassFilter : public Component {
public:
    /// Hz, 10 to 22000.
    float CutoffFrequency() const { return cutoffFrequency; }
    void SetCutoffFrequency(float hz);
    /// Resonance at the cutoff, 1 to 10 (1 = none). Outputs without resonant filters ignore it.
    float ResonanceQ() const { return resonanceQ; }
    void SetResonanceQ(float q);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Notify();

    float cutoffFrequency = 5000.0f;  // Hz
    float resonanceQ = 1.0f;
};

}  // namespace engine
