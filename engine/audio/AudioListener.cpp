/*
 * Holds the process-wide volume and pause, which the AudioSystem reads at each present, so the
 * setters here make no backend call. Enabling or disabling a listener reports it to the current
 * system, if there is one.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Statics.h"

namespace engine {

namespace {
StaticValue<float> globalVolume{1.0f};
StaticValue<bool> globalPause{false};
}  // namespace

void AudioListener::SetVolume(float volume) {
    globalVolume = std::clamp(volume, 0.0f, 1.0f);
}
float AudioListener::Volume() {
    return *globalVolume;
}
void AudioListener::SetPause(bool paused) {
    globalPause = paused;
}
bool AudioListener::Pause() {
    return *globalPause;
}

void AudioListener::OnEnable() {
    if (AudioSystem* system = AudioSystem::Current()) system->ListenerEnabled(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* system = AudioSystem::Current()) system->ListenerDisabled(*this);
}

}  // namespace engine
