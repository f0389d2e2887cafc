#pragma once
// The output of headless runs: nothing is heard, but every voice keeps its playing state and
// playback time as a real output would (advancing with real time and pitch, looping, pausing with
// the listener), so a clip stops playing when it ends. Optionally records every start for tests.
//
// A streamed clip's blocks are queued and refilled as playback passes them, as OpenAL's would be,
// but never rendered: nobody would hear them, and a headless run should not pay for the music.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/StreamQueue.h"
#include "engine/core/FramePool.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
  public:
    /// One sound started on a voice (main clip or one-shot).
    struct Started {
        VoiceId voice;
        std::string clip;
        float gain;  ///< the voice's gain at the start, times the one-shot's volume scale
        bool oneShot;
    };

    const char* Name() const override { return "null"; }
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
    void SetListenerGain(float gain) override { listenerGain = gain; }
    void SetListenerPaused(bool paused) override { listenerPaused = paused; }
    void Update(float realDt) override;

    /// Records every start into Log() from now on (off by default so long runs stay flat).
    void SetRecording(bool on) { recording = on; }
    const std::vector<Started>& Log() const { return started; }
    void ClearLog() { started.clear(); }
    float ListenerGain() const { return listenerGain; }
    bool ListenerPaused() const { return listenerPaused; }
    /// The last parameters pushed to a voice (defaults for an unknown one).
    VoiceParams Params(VoiceId voice) const;
    size_t VoiceCount() const { return voices.size(); }
    /// The queue of the voice's streamed main clip; nullptr when it plays none.
    const StreamQueue* Stream(VoiceId voice) const;

  private:
    struct Sound {
        ClipPtr clip;
        float time = 0;  // s into the clip
    };
    struct Voice {
        VoiceParams params;
        Sound main;
        bool mainPlaying = false;
        std::vector<Sound, FramePool::Allocator<Sound>> oneShots;
        std::optional<StreamQueue> stream;
        double intoOldest = 0;  // samples played of the stream's oldest block
        bool busy = false;      // in `busy`: something of it plays
    };
    const Voice* Find(VoiceId voice) const;
    Voice* Find(VoiceId voice);
    void Record(VoiceId voice, const ClipPtr& clip, float gain, bool oneShot);
    static void StartStream(Voice& v);
    /// Moves the stream's playhead on by `dt` of playback, then refills it.
    static void AdvanceStream(Voice& v, float dt);
    void MarkBusy(Voice& v);
    /// Moves the voice's sounds on by `realDt`; false once nothing of it plays.
    bool MoveOn(Voice& v, float realDt) const;

    // from the pool: a source that sounds for the first time, or a one-shot sound's own short-lived
    // source, takes a voice mid-ride
    std::unordered_map<VoiceId, Voice, std::hash<VoiceId>, std::equal_to<VoiceId>,
                       FramePool::Allocator<std::pair<const VoiceId, Voice>>>
        voices;
    // The voices that play something, the only ones a frame moves on: a pooled car's engine loop
    // stops while the car is idle, and its voice waits unvisited. The map's elements stay put.
    std::vector<Voice*, FramePool::Allocator<Voice*>> busy;
    VoiceId nextVoice = 1;
    float listenerGain = 1.0f;
    bool listenerPaused = false;
    bool recording = false;
    std::vector<Started> started;
};

}  // namespace engine
