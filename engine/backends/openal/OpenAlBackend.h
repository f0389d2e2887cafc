#pragma once
// The real output: OpenAL Soft. Each voice is an OpenAL source for its main clip, plus sources
// taken from a small shared pool for its one-shots. Distances use the clamped inverse-distance
// model (full level up to the minimum distance, no further fall-off past the maximum). Filters go
// through EFX when the device offers it.
//
// Output::Loopback renders into memory instead of a sound card (RenderLoopback), so tests can
// listen to exactly what was mixed.

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlBackend : public AudioBackend {
public:
    enum class Output { Device, Loopback };

    /// Opens the default device (or the loopback device at `loopbackRate` Hz, stereo float).
    /// Check IsOpen(); a backend that failed to open stays silent and logs once why.
    explicit OpenAlBackend(Output output = Output::Device, int loopbackRate = 44100);
    ~OpenAlBackend() override;

    bool IsOpen() const;
    bool HasEfx() const;
    /// When set, a clip gives its samples up (AudioClip::ReleaseSamples) once OpenAL has its own
    /// copy, so they are held once instead of twice. Only for the one output of a process: a
    /// second output could no longer take a copy of such a clip, and it stays silent there.
    void SetReleaseUploadedClips(bool release);
    /// Loopback only: mixes `frames` stereo frames of float samples into `out` (2 × frames).
    void RenderLoopback(float* out, int frames);

    const char* Name() const override { return "openal"; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    void Play(VoiceId voice, const ClipPtr& clip, float offsetSeconds) override;
    void PlayOneShot(VoiceId voice, const ClipPtr& clip, float volumeScale) override;
    void Stop(VoiceId voice) override;
    bool IsPlayingMain(VoiceId voice) const override;
    int OneShotsPlaying(VoiceId voice) const override;
    float MainTime(VoiceId voice) const override;
    void SetMainTime(VoiceId voice, float seconds) override;
    void SetListenerGain(float gain) override;
    void SetListenerPaused(bool paused) override;
    void Update(float realDt) override;

private:
    struct State;  // keeps the OpenAL headers out of this one
    std::unique_ptr<State> state;
};

}  // namespace engine
