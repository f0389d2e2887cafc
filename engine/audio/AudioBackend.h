#pragma once
// The seam between the engine's sound model and an output (OpenAL Soft, or the null output of
// headless runs). The AudioSystem drives it on the main thread only.
//
// A voice belongs to one AudioSource: one main clip (Play/Stop, looping, a playback position) plus
// any number of one-shots layered over it. Positions arrive already relative to the listener
// (x right, y up, z forward of the listener, metres), with the spatial blend applied, so a
// backend never needs the listener's placement.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = uint32_t;  ///< 0 is no voice

/// Everything about a voice that can change while it plays.
struct VoiceParams {
    glm::vec3 position{0.0f};    ///< relative to the listener, m
    glm::vec3 velocity{0.0f};    ///< relative to the listener, scaled by the Doppler level, m/s
    float gain = 1.0f;           ///< linear, mute and mixer group applied
    float pitch = 1.0f;          ///< playback rate, > 0
    float minDistance = 1.0f;    ///< m; full gain up to here
    float maxDistance = 500.0f;  ///< m; attenuation stops here
    bool spatial = false;        ///< attenuate by distance (spatial blend above 0)
    bool loop = false;           ///< the main clip loops
    bool ignorePause = false;    ///< keeps playing while the listener is paused
    float lowPassCutoff = 0;     ///< Hz; 0 = no low-pass
    float highPassCutoff = 0;    ///< Hz; 0 = no high-pass
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;

    virtual VoiceId CreateVoice() = 0;
    /// Stops everything the voice plays and frees it.
    virtual void DestroyVoice(VoiceId voice) = 0;
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    /// Starts the main clip at `offsetSeconds`, replacing what the main clip played.
    virtual void Play(VoiceId voice, const ClipPtr& clip, float offsetSeconds) = 0;
    /// Layers `clip` over the voice at `volumeScale` times the voice's gain.
    virtual void PlayOneShot(VoiceId voice, const ClipPtr& clip, float volumeScale) = 0;
    /// Stops the main clip and every one-shot of the voice.
    virtual void Stop(VoiceId voice) = 0;
    /// The main clip plays (paused by the listener counts as playing).
    virtual bool IsPlayingMain(VoiceId voice) const = 0;
    /// Number of one-shots of the voice still sounding.
    virtual int OneShotsPlaying(VoiceId voice) const = 0;
    /// Playback position of the main clip, s; 0 when stopped.
    virtual float MainTime(VoiceId voice) const = 0;
    virtual void SetMainTime(VoiceId voice, float seconds) = 0;

    /// Global listener gain, linear.
    virtual void SetListenerGain(float gain) = 0;
    /// Pauses every voice that does not ignore the pause; new plays start paused.
    virtual void SetListenerPaused(bool paused) = 0;

    /// Once per frame after the parameters were pushed; `realDt` is the real frame time, s.
    virtual void Update(float realDt) = 0;
};

}  // namespace engine
