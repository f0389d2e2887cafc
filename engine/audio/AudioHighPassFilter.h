#pragma once
// Thins the sound of the AudioSource on the same object: frequencies below the cutoff fade.

#include "engine/audio/AudioFilter.h"

namespace engine {

class AudioHighPassFilter : public AudioFilter {
  public:
    /// Resonance at the cutoff, 1 to 10 (1 = none). Outputs without resonant filters ignore it.
    float ResonanceQ() const { return resonanceQ; }
    void SetResonanceQ(float q);

  private:
    float resonanceQ = 1.0f;
};

}  // namespace engine
