/*
 * Turns a component's settings and play requests into calls on a backend voice. The voice is made
 * at the first play and belongs to the system that made it, so voiceOwner is checked against the
 * current system before the voice is used. Setters for level, pitch and placement store the value
 * and mark the source dirty; while it sounds, the AudioSystem pushes the result of BuildParams at
 * the next present. Play and PlayOneShot push at once instead. Disabling stops playback but keeps
 * the voice, which is released on destruction.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioHighPassFilter.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

AudioSource::~AudioSource() {
    ReleaseVoice();
}

AudioSystem* AudioSource::System() const {
    return AudioSystem::Current();
}

VoiceId AudioSource::EnsureVoice() {
    AudioSystem* system = System();
    if (!system) return 0;
    // A voice id means something only to the backend that gave it, so a source that finds another
    // system current asks that one for a new voice.
    if (voice != 0 && voiceOwner == system) return voice;
    voice = system->Backend().CreateVoice();
    voiceOwner = system;
    dirty = true;
    return voice;
}

void AudioSource::ReleaseVoice() {
    // The owner is compared with the current system before it is dereferenced; a voice whose
    // system is no longer current is just forgotten.
    if (voice != 0 && voiceOwner && voiceOwner == System())
        voiceOwner->Backend().DestroyVoice(voice);
    voice = 0;
    voiceOwner = nullptr;
    sounding = false;
}

// ---------------------------------------------------------------- playback

bool AudioSource::CanSound(const ClipPtr& c, const char* withoutClip) {
    if (!c) {
        Log::Warning("audio", "AudioSource on '{}' {}", GetObject().Name(), withoutClip);
        return false;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning(
            "audio",
            "AudioSource on '{}' is disabled or inactive and cannot play; enable it first.",
            GetObject().Name());
        return false;
    }
    // With no audio system this returns false without a log line. On success voiceOwner is set,
    // which Play and PlayOneShot rely on when they dereference it.
    return EnsureVoice() != 0;
}

void AudioSource::Play() {
    if (!CanSound(clip, "was asked to play without a clip; assign one first.")) return;
    // Settings go out before the start, so the first samples already have the right gain, pitch
    // and place rather than waiting for the next present.
    voiceOwner->PushNow(*this);
    voiceOwner->Backend().Play(voice, clip, pendingTime);
    pendingTime = 0;
    voiceOwner->StartedSounding(*this);
}

void AudioSource::Stop() {
    pendingTime = 0;
    // The source stays in the system's sounding list; the next present finds it silent and drops
    // it.
    if (voice != 0 && voiceOwner == System()) voiceOwner->Backend().Stop(voice);
}

void AudioSource::PlayOneShot(const ClipPtr& oneShot, float volumeScale) {
    if (!CanSound(oneShot, "was given no clip for a one-shot; nothing plays.")) return;
    voiceOwner->PushNow(*this);
    voiceOwner->Backend().PlayOneShot(voice, oneShot, std::max(volumeScale, 0.0f));
    voiceOwner->StartedSounding(*this);
}

bool AudioSource::IsPlaying() const {
    if (voice == 0 || voiceOwner != System()) return false;
    const AudioBackend& backend = voiceOwner->Backend();
    return backend.IsPlayingMain(voice) || backend.OneShotsPlaying(voice) > 0;
}

float AudioSource::Time() const {
    if (voice != 0 && voiceOwner == System() && voiceOwner->Backend().IsPlayingMain(voice))
        return voiceOwner->Backend().MainTime(voice);
    return pendingTime;
}

void AudioSource::SetTime(float seconds) {
    // Without a clip the length is 0, so any position becomes 0; set the clip before the time.
    float length = clip ? clip->Length() : 0.0f;
    seconds = std::clamp(seconds, 0.0f, length);
    if (voice != 0 && voiceOwner == System() && voiceOwner->Backend().IsPlayingMain(voice))
        voiceOwner->Backend().SetMainTime(voice, seconds);
    else
        pendingTime = seconds;
}

// ---------------------------------------------------------------- settings

void AudioSource::SetClip(ClipPtr value) {
    // The voice is not touched: the new clip is handed to the backend at the next Play. A start
    // position chosen for the old clip is dropped.
    clip = std::move(value);
    pendingTime = 0;
}
void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    dirty = true;
}
void AudioSource::SetPitch(float value) {
    pitch = std::max(value, 0.01f);
    dirty = true;
}
void AudioSource::SetLoop(bool value) {
    loop = value;
    dirty = true;
}
void AudioSource::SetMute(bool value) {
    mute = value;
    dirty = true;
}
void AudioSource::SetMinDistance(float value) {
    minDistance = std::max(value, 0.0f);
    dirty = true;
}
void AudioSource::SetMaxDistance(float value) {
    maxDistance = std::max(value, 0.0f);
    dirty = true;
}
void AudioSource::SetSpatialBlend(float value) {
    spatialBlend = std::clamp(value, 0.0f, 1.0f);
    dirty = true;
}
void AudioSource::SetDopplerLevel(float value) {
    dopplerLevel = std::clamp(value, 0.0f, 5.0f);
    dirty = true;
}
void AudioSource::SetIgnoreListenerPause(bool value) {
    ignoreListenerPause = value;
    dirty = true;
}
void AudioSource::SetOutputGroup(MixerGroupPtr group) {
    outputGroup = std::move(group);
    dirty = true;
}

// ---------------------------------------------------------------- lifecycle

void AudioSource::OnEnable() {
    if (playOnEnable && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoice();
}

VoiceParams AudioSource::BuildParams(const glm::vec3& relativePosition,
                                     const glm::vec3& relativeVelocity) const {
    VoiceParams p;
    p.spatial = spatialBlend > 0.0f;
    // A partial blend pulls the sound towards the listener's head, so it is both louder and
    // more centred than a fully placed one.
    p.position = relativePosition * spatialBlend;
    // At blend 0.5 and Doppler level 1, a relative speed of 20 m/s is passed on as 10; at blend 0
    // the velocity is zero.
    p.velocity = relativeVelocity * (spatialBlend * dopplerLevel);
    p.gain = mute ? 0.0f : AudioMixer::SourceGain(outputGroup, volume);
    p.pitch = pitch;
    p.minDistance = minDistance;
    // The two setters do not check each other, so a minimum of 10 with a maximum of 5 is pushed as
    // 10 and 10.
    p.maxDistance = std::max(maxDistance, minDistance);
    p.loop = loop;
    p.ignorePause = ignoreListenerPause;
    if (!filtersRead) {
        auto* low = GetObject().GetComponent<AudioLowPassFilter>();
        lowPassCutoff = low && low->IsActiveAndEnabled() ? low->CutoffFrequency() : 0.0f;
        auto* high = GetObject().GetComponent<AudioHighPassFilter>();
        highPassCutoff = high && high->IsActiveAndEnabled() ? high->CutoffFrequency() : 0.0f;
        filtersRead = true;
    }
    p.lowPassCutoff = lowPassCutoff;
    p.highPassCutoff = highPassCutoff;
    return p;
}

}  // namespace engine
