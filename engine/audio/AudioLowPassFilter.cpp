/*
 * Keeps the cutoff within 10 to 22000 Hz and marks the object's AudioSource dirty on each change,
 * so that the filter is read again for the next push.
 */
#include "engine/audio/AudioLowPassFilter.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace engine {

void AudioLowPassFilter::SetCutoffFrequency(float hz) {
    cutoffFrequency = std::clamp(hz, 10.0f, 22000.0f);
    Notify();
}

void AudioLowPassFilter::OnEnable() {
    Notify();
}
void AudioLowPassFilter::OnDisable() {
    Notify();
}

void AudioLowPassFilter::Notify() {
    if (AudioSource* source = GetObject().GetComponent<AudioSource>()) source->MarkDirty();
}

}  // namespace engine
