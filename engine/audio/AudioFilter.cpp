#include "engine/audio/AudioFilter.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace engine {

void AudioFilter::SetCutoffFrequency(float hz) {
    cutoffFrequency = std::clamp(hz, 10.0f, 22000.0f);
    Notify();
}

void AudioFilter::OnEnable() {
    Notify();
}
void AudioFilter::OnDisable() {
    Notify();
}

void AudioFilter::Notify() {
    if (AudioSource* source = GetObject().GetComponent<AudioSource>()) source->MarkDirty();
}

}  // namespace engine
