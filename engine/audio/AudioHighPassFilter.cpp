#include "engine/audio/AudioHighPassFilter.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace engine {

void AudioHighPassFilter::SetCutoffFrequency(float hz) {
    cutoffFrequency = std::clamp(hz, 10.0f, 22000.0f);
    Notify();
}

void AudioHighPassFilter::OnEnable() {
    Notify();
}
void AudioHighPassFilter::OnDisable() {
    Notify();
}

void AudioHighPassFilter::Notify() {
    if (AudioSource* source = GetObject().GetComponent<AudioSource>()) source->MarkDirty();
}

}  // namespace engine

namespace engine {

void AudioHighPassFilter::SetResonanceQ(float q) {
    resonanceQ = std::clamp(q, 1.0f, 10.0f);
    Notify();
}

}  // namespace engine
