/*
 * Simulates voice playback by bookkeeping alone. Play and PlayOneShot set a voice's clips and put
 * it in `busy`; Update then moves on just the voices in that list and drops those that have
 * finished. A streamed main clip also runs a block queue, moved by the same scaled time as the
 * main clock. `busy` holds raw pointers into `voices`, so a voice must leave the list before its
 * map entry goes.
 */
#include "engine/backends/null/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Advances a sound by `dt` of playback; false once a non-looping sound has ended.
bool Advance(float& time, const AudioClip& clip, float dt, bool loop) {
    float length = clip.Length();
    time += dt;
    if (time < length) return true;
    // Landing exactly on the length counts as the end. A loop keeps the overshoot: 1.9 s + 0.3 s
    // in a 2 s clip gives 0.2 s. The length test keeps fmod from dividing by zero.
    if (loop && length > 0) {
        time = std::fmod(time, length);
        return true;
    }
    time = 0;
    return false;
}
}  // namespace

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : &it->second;
}

NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : &it->second;
}

VoiceId NullAudioBackend::CreateVoice() {
    VoiceId id = nextVoice++;
    voices[id].oneShots.reserve(4);
    busy.reserve(voices.size());  // so that a voice starting to play never grows the list
    return id;
}

void NullAudioBackend::DestroyVoice(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    // Must come before the map erase, or the next Update would follow a dangling pointer.
    if (v->busy) std::erase(busy, v);
    voices.erase(voice);
}

void NullAudioBackend::MarkBusy(Voice& v) {
    if (v.busy) return;
    v.busy = true;
    busy.push_back(&v);
}

void NullAudioBackend::SetParams(VoiceId voice, const VoiceParams& params) {
    if (Voice* v = Find(voice)) v->params = params;
}

void NullAudioBackend::Play(VoiceId voice, const ClipPtr& clip, float offsetSeconds) {
    Voice* v = Find(voice);
    if (!v || !clip) return;
    v->main.clip = clip;
    v->main.time = std::clamp(offsetSeconds, 0.0f, clip->Length());
    // An empty clip never plays or becomes busy, yet its start is still recorded below.
    v->mainPlaying = clip->Length() > 0;
    v->stream.reset();
    if (clip->IsStreamed() && v->mainPlaying) StartStream(*v);
    if (v->mainPlaying) MarkBusy(*v);
    Record(voice, clip, v->params.gain, false);
}

void NullAudioBackend::PlayOneShot(VoiceId voice, const ClipPtr& clip, float volumeScale) {
    Voice* v = Find(voice);
    if (!v || !clip) return;
    if (clip->Length() > 0) {
        v->oneShots.push_back({clip, 0.0f});
        MarkBusy(*v);
    }
    Record(voice, clip, v->params.gain * volumeScale, true);
}

void NullAudioBackend::Stop(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    // The voice stays in `busy`; a later Update finds nothing playing and removes it.
    v->mainPlaying = false;
    v->main.time = 0;
    v->stream.reset();
    v->oneShots.clear();
}

bool NullAudioBackend::IsPlayingMain(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->mainPlaying;
}

int NullAudioBackend::OneShotsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? int(v->oneShots.size()) : 0;
}

float NullAudioBackend::MainTime(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->mainPlaying ? v->main.time : 0.0f;
}

void NullAudioBackend::SetMainTime(VoiceId voice, float seconds) {
    Voice* v = Find(voice);
    if (!v || !v->mainPlaying) return;
    v->main.time = std::clamp(seconds, 0.0f, v->main.clip->Length());
    // The queued blocks belong to the old position, so the queue is rebuilt from the new one.
    if (v->stream) StartStream(*v);
}

const StreamQueue* NullAudioBackend::Stream(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->stream ? &*v->stream : nullptr;
}

void NullAudioBackend::StartStream(Voice& v) {
    v.stream.emplace(v.main.clip, v.main.time);
    v.intoOldest = 0;
    // Zero time passes, so this just fills the new queue.
    AdvanceStream(v, 0.0f);
}

void NullAudioBackend::AdvanceStream(Voice& v, float dt) {
    StreamQueue& q = *v.stream;
    v.intoOldest += double(dt) * q.Clip()->SampleRate();
    // One step may pass several blocks, and the remainder carries over: with 1000-sample blocks,
    // 900 + 300 samples retires one and leaves 200.
    while (q.QueuedBlocks() > 0 && v.intoOldest >= double(q.OldestBlock())) {
        v.intoOldest -= double(q.OldestBlock());
        q.Played();
    }
    while (size_t samples = q.NextBlock(v.params.loop)) q.Queued(samples);
}

void NullAudioBackend::Update(float realDt) {
    std::erase_if(busy, [&](Voice* v) {
        if (MoveOn(*v, realDt)) return false;
        // Cleared as the entry is dropped, so that MarkBusy can list the voice again.
        v->busy = false;
        return true;
    });
}

bool NullAudioBackend::MoveOn(Voice& v, float realDt) const {
    // Held by the pause, the voice reports true and keeps its place in `busy`, to go on after the
    // resume.
    if (listenerPaused && !v.params.ignorePause) return true;
    float dt = realDt * v.params.pitch;
    if (v.mainPlaying) v.mainPlaying = Advance(v.main.time, *v.main.clip, dt, v.params.loop);
    if (v.stream) AdvanceStream(v, dt);
    if (!v.mainPlaying) v.stream.reset();
    std::erase_if(v.oneShots, [&](Sound& s) { return !Advance(s.time, *s.clip, dt, false); });
    return v.mainPlaying || !v.oneShots.empty();
}

VoiceParams NullAudioBackend::Params(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->params : VoiceParams{};
}

void NullAudioBackend::Record(VoiceId voice, const ClipPtr& clip, float gain, bool oneShot) {
    if (recording) started.push_back({voice, clip->Name(), gain, oneShot});
}

}  // namespace engine
