#pragma once
// A sound source on a scene object: one clip played, looped or stopped, plus one-shots layered
// over it, at the object's position. The AudioSystem moves it with its object every frame while
// it sounds; a source that is silent costs nothing.
//
// Spatial blend 0 plays flat (2D: same level wherever the object is), 1 fully 3D (attenuated
// between the minimum and maximum distance, inverse-distance, and panned around the listener).

#include <cstdint>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    // ---- Playback ----

    /// Plays the clip from the start (or from Time() set while stopped); logs and does nothing
    /// without a clip.
    void Play();
    /// Stops the clip and every one-shot; the position returns to 0.
    void Stop();
    /// Plays `clip` once over whatever the source plays, at `volumeScale` times its volume.
    void PlayOneShot(const ClipPtr& clip, float volumeScale = 1.0f);
    /// The clip or a one-shot sounds (a paused listener still counts as playing).
    bool IsPlaying() const;
    /// Playback position of the clip, s.
    float Time() const;
    void SetTime(float seconds);

    // ---- Settings (applied on the next present while playing) ----

    const ClipPtr& Clip() const { return clip; }
    void SetClip(ClipPtr value);
    /// Linear, 0 to 1.
    float Volume() const { return volume; }
    void SetVolume(float value);
    /// Playback rate, 1 = as recorded; kept above 0.
    float Pitch() const { return pitch; }
    void SetPitch(float value);
    bool Loop() const { return loop; }
    void SetLoop(bool value);
    bool Mute() const { return mute; }
    void SetMute(bool value);
    /// Metres; full level up to the minimum, no further attenuation beyond the maximum.
    float MinDistance() const { return minDistance; }
    void SetMinDistance(float value);
    float MaxDistance() const { return maxDistance; }
    void SetMaxDistance(float value);
    /// 0 = flat (2D) .. 1 = fully 3D.
    float SpatialBlend() const { return spatialBlend; }
    void SetSpatialBlend(float value);
    /// 0 = no pitch shift from motion, 1 = physical Doppler shift.
    float DopplerLevel() const { return dopplerLevel; }
    void SetDopplerLevel(float value);
    /// Starts playing each time the component is enabled (when it has a clip).
    bool PlayOnEnable() const { return playOnEnable; }
    void SetPlayOnEnable(bool value) { playOnEnable = value; }
    /// Keeps playing while the listener is paused (interface sounds on a pause panel).
    bool IgnoreListenerPause() const { return ignoreListenerPause; }
    void SetIgnoreListenerPause(bool value);
    const MixerGroupPtr& OutputGroup() const { return outputGroup; }
    void SetOutputGroup(MixerGroupPtr group);

    /// The output's voice of this source; 0 until it first plays.
    VoiceId Voice() const { return voice; }
    /// A filter on this object changed; the next present pushes it.
    void MarkDirty() {
        dirty = true;
        filtersRead = false;
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;

    AudioSystem* System() const;
    /// The voice, created on first need; 0 when there is no audio system.
    VoiceId EnsureVoice();
    /// True when `c` can sound now: a clip, an enabled source on an active object, a voice.
    /// Otherwise logs why; `withoutClip` ends the sentence for a missing clip.
    bool CanSound(const ClipPtr& c, const char* withoutClip);
    void ReleaseVoice();
    /// The parameters to push, given this object's listener-relative placement.
    VoiceParams BuildParams(const glm::vec3& relativePosition,
                            const glm::vec3& relativeVelocity) const;

    // authored settings
    ClipPtr clip;
    float volume = 1.0f;  // linear
    float pitch = 1.0f;   // rate
    bool loop = false;
    bool mute = false;
    float minDistance = 1.0f;    // m
    float maxDistance = 500.0f;  // m
    float spatialBlend = 0.0f;   // 0 = 2D .. 1 = 3D
    float dopplerLevel = 1.0f;   // 0 .. 5
    bool playOnEnable = true;
    bool ignoreListenerPause = false;
    MixerGroupPtr outputGroup;

    // running state
    VoiceId voice = 0;
    AudioSystem* voiceOwner = nullptr;    // the system that made the voice
    float pendingTime = 0;                // start position for the next Play, s
    bool dirty = true;                    // settings changed since the last push
    bool sounding = false;                // in the system's list of sounding sources
    uint64_t pushedVersion = UINT64_MAX;  // transform version at the last push
    glm::vec3 lastPosition{0.0f};         // world position at the last present, for Doppler
    bool hasLastPosition = false;
    bool moving = false;          // moved at the last present (its velocity must settle)
    uint64_t pushedListener = 0;  // listener version at the last push
    // The filters' cutoffs as last read (0 = none). A filter tells of every change through
    // MarkDirty, so a moving source need not look its filters up again at every present.
    mutable bool filtersRead = false;
    mutable float lowPassCutoff = 0;   // Hz
    mutable float highPassCutoff = 0;  // Hz
};

}  // namespace engine
