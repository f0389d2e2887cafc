#pragma once
// What the filters on a sound have in common: a cutoff frequency, and the AudioSources on the same
// object hearing of every change, of the filter being switched on or off included.

#include "engine/core/Component.h"

namespace engine {

class AudioFilter : public Component {
  public:
    /// Hz, 10 to 22000.
    float CutoffFrequency() const { return cutoffFrequency; }
    void SetCutoffFrequency(float hz);

    void OnEnable() override;
    void OnDisable() override;

  protected:
    /// Tells the AudioSources on the same object to read it and push their settings again.
    void Notify();

  private:
    float cutoffFrequency = 5000.0f;  // Hz
};

}  // namespace engine
