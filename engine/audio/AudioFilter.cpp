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
    // every source on the object: each keeps what it last read of its filters
    const SceneObject& object = GetObject();
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* source = dynamic_cast<AudioSource*>(object.ComponentAt(i))) source->MarkDirty();
}

}  // namespace engine
