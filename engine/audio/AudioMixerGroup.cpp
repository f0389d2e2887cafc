#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>

namespace engine {

void AudioMixerGroup::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace engine
