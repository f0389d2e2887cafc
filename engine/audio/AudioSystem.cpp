/*
 * Drives the backend once per present: it places the heard listener, pushes the global gain and
 * pause, visits the sources in the sounding list and then advances the backend. Sources join the
 * list through StartedSounding and leave it when PresentSource finds them silent. A moved listener
 * or a changed mixer group bumps listenerVersion, and a source that was last pushed under another
 * version is pushed again. The listener and globals must therefore be handled before the sources,
 * or those would be sent stale placements and gains.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Teleports (a recycled car, a respawned bike) would otherwise read as supersonic motion.
constexpr float kMaxDopplerSpeed = 80.0f;  // m/s

// Keeps the direction and shortens the length: 200 m/s is scaled by 80 / 200 = 0.4. A zero vector
// takes the other branch, so nothing is divided by zero.
glm::vec3 ClampSpeed(const glm::vec3& v) {
    float speed = glm::length(v);
    return speed > kMaxDopplerSpeed ? v * (kMaxDopplerSpeed / speed) : v;
}
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> output) : backend(std::move(output)) {
    sounding.reserve(64);
    // pushedGain starts at -1, outside the 0 to 1 a gain can have, so this first call does send
    // the gain.
    PushGlobals();
}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Current() {
    World* world = World::CurrentOrNull();
    return world ? world->GetSubsystem<AudioSystem>() : nullptr;
}

void AudioSystem::OnPresent(World& world) {
    float realDt = world.GetTime().unscaledDeltaTime;
    PlaceListener(realDt);
    PushGlobals();
    std::erase_if(sounding, [&](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.Get();
        return !source || !PresentSource(*source, realDt);
    });
    backend->Update(realDt);
}

void AudioSystem::StartedSounding(AudioSource& source) {
    // The flag keeps a source that is played again while sounding from being listed, and
    // presented, twice.
    if (source.sounding) return;
    source.sounding = true;
    sounding.emplace_back(source);
}

void AudioSystem::ListenerEnabled(AudioListener& listener) {
    // Removing it first avoids a duplicate and moves a listener that is enabled again to the end,
    // where the heard one is taken from.
    ListenerDisabled(listener);
    listeners.emplace_back(listener);
    heardListener = nullptr;  // re-read the placement of the new one
}

void AudioSystem::ListenerDisabled(AudioListener& listener) {
    std::erase_if(listeners, [&](const Ref<AudioListener>& l) { return !l || l == &listener; });
}

void AudioSystem::PushNow(AudioSource& source) {
    glm::vec3 position = source.GetTransform().Position();
    source.lastPosition = position;
    source.hasLastPosition = true;
    source.pushedVersion = source.GetTransform().Version();
    source.pushedListener = listenerVersion;
    source.dirty = false;
    // The source must already have its voice. Velocity is zero because a source about to start has
    // no motion measured yet; the position stored above gives the next present something to
    // measure from.
    backend->SetParams(source.voice, source.BuildParams(ToListener(position), glm::vec3(0.0f)));
}

// ---------------------------------------------------------------- present

void AudioSystem::PlaceListener(float realDt) {
    while (!listeners.empty() && !listeners.back()) listeners.pop_back();
    AudioListener* heard = listeners.empty() ? nullptr : listeners.back().Get();
    glm::vec3 position(0.0f);
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    uint64_t version = 0;
    if (heard) {
        position = heard->GetTransform().Position();
        rotation = heard->GetTransform().Rotation();
        version = heard->GetTransform().Version();
    }
    bool changed = heard != heardListener || version != heardVersion;
    // Speed is measured only for the same listener between two presents. After a switch, the
    // distance between the two listeners would read as motion.
    listenerVelocity = changed && heard == heardListener && realDt > 0
                           ? ClampSpeed((position - listenerPosition) / realDt)
                           : glm::vec3(0.0f);
    // The listenerMoving test adds one more bump on the present after the listener stops, so
    // sources pushed with its old velocity get one without it.
    if (changed || listenerMoving) ++listenerVersion;
    listenerMoving = glm::length(listenerVelocity) > 0.0f;
    heardListener = heard;
    heardVersion = version;
    listenerPosition = position;
    toListener = glm::inverse(rotation);  // once a present, not once a source
}

void AudioSystem::PushGlobals() {
    float gain = AudioMixer::ListenerGain(AudioListener::Volume());
    // a group's volume is part of every source's gain: a change pushes them all again
    if (AudioMixerGroup::Changes() != pushedMixChanges) ++listenerVersion;
    pushedMixChanges = AudioMixerGroup::Changes();
    bool pause = AudioListener::Pause();
    if (gain != pushedGain) backend->SetListenerGain(gain);
    if (pause != pushedPause) backend->SetListenerPaused(pause);
    pushedGain = gain;
    pushedPause = pause;
}

glm::vec3 AudioSystem::ToListener(const glm::vec3& worldPosition) const {
    return toListener * (worldPosition - listenerPosition);
}

bool AudioSystem::PresentSource(AudioSource& source, float realDt) {
    bool alive =
        source.voice != 0 && source.voiceOwner == this && source.IsActiveAndEnabled() &&
        (backend->IsPlayingMain(source.voice) || backend->OneShotsPlaying(source.voice) > 0);
    if (!alive) {
        source.sounding = false;
        source.hasLastPosition = false;
        return false;
    }
    const Transform& transform = source.GetTransform();
    const uint64_t version = transform.Version();
    bool moved = version != source.pushedVersion;
    // A source that stops is pushed once more: on that present moved is false but moving is still
    // true, so a zero velocity goes out and ends the Doppler shift. The present after that returns
    // here.
    if (!moved && !source.dirty && !source.moving && source.pushedListener == listenerVersion)
        return true;
    glm::vec3 position = transform.Position();
    glm::vec3 velocity(0.0f);
    if (moved && source.hasLastPosition && realDt > 0)
        velocity = ClampSpeed((position - source.lastPosition) / realDt);
    source.moving = moved;
    source.lastPosition = position;
    source.hasLastPosition = true;
    source.pushedVersion = version;
    source.pushedListener = listenerVersion;
    source.dirty = false;
    glm::vec3 relativeVelocity = toListener * (velocity - listenerVelocity);
    backend->SetParams(source.voice, source.BuildParams(ToListener(position), relativeVelocity));
    return true;
}

}  // namespace engine
