#include "engine/backends/openal/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/audio/StreamQueue.h"
#include "engine/core/Log.h"

// [SECTION] device and context
// [SECTION] buffers, sources and filters
// [SECTION] streamed clips
// [SECTION] the backend interface

namespace engine {

namespace {
// Enough for every cue of a busy moment; past it a one-shot is dropped rather than cutting others.
constexpr int kMaxOneShotSources = 48;
// A stream starts on this many blocks and is topped up by one a frame: a block is made in a
// fifth of a millisecond, and a frame never pays for more than one, while playback takes a new
// one every ten frames or so.
constexpr int kBlocksAtStart = 2;
// EFX filters are shelves with fixed corners; a first-order response of the wanted cutoff,
// read at that corner, gives the shelf gain.
constexpr float kLowPassCorner = 5000.0f;  // Hz
constexpr float kHighPassCorner = 250.0f;  // Hz

struct Efx {
    LPALGENFILTERS genFilters = nullptr;
    LPALDELETEFILTERS deleteFilters = nullptr;
    LPALFILTERI filteri = nullptr;
    LPALFILTERF filterf = nullptr;
    bool Available() const { return genFilters && deleteFilters && filteri && filterf; }
};

struct OneShot {
    ALuint source;
    float scale;
};

// A main clip that streams: the source's buffer queue, refilled from the clip's cursor.
struct Streaming {
    StreamQueue queue;
    std::unique_ptr<AudioClipStream> cursor;
};

struct Voice {
    ALuint source = 0;
    ALuint filter = 0;
    VoiceParams params;
    ClipPtr clip;
    std::vector<OneShot> oneShots;
    std::optional<Streaming> stream;
    std::vector<ALuint> spareBlocks;  // the stream's buffers not queued, made on its first play
};

bool Sounding(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

// Our listener frame is x right, y up, z forward; OpenAL's listener looks down -z.
void SetVector(ALuint source, ALenum param, const glm::vec3& v) {
    alSource3f(source, param, v.x, v.y, -v.z);
}
}  // namespace

struct OpenAlBackend::State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    Efx efx;
    std::unordered_map<VoiceId, Voice> voices;
    VoiceId nextVoice = 1;
    std::unordered_map<uint64_t, ALuint> buffers;  // by clip id
    std::vector<ALuint> spareOneShots;
    int oneShotSources = 0;
    bool paused = false;
    bool warnedFull = false;
    bool releaseUploaded = false;
    bool warnedStreamedOneShot = false;
    // one block on its way from a cursor to OpenAL, made once so that a refill never allocates
    std::vector<float> blockFloats = std::vector<float>(StreamQueue::kBlockSamples);
    std::vector<int16_t> blockInts = std::vector<int16_t>(StreamQueue::kBlockSamples);

    bool Ready() {
        if (!context) return false;
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
        return true;
    }
    Voice* Find(VoiceId id) {
        auto it = voices.find(id);
        return it == voices.end() ? nullptr : &it->second;
    }
    ALuint Buffer(const AudioClip& clip);
    ALuint TakeOneShotSource();
    void Apply(ALuint source, const VoiceParams& p, float gainScale, bool main,
               bool streamed = false) const;
    void ApplyFilter(Voice& v);
    /// Pauses (or resumes) what the voice plays.
    void Hold(Voice& v, bool hold) const {
        auto apply = [hold](ALuint source) {
            ALint st = AL_STOPPED;
            alGetSourcei(source, AL_SOURCE_STATE, &st);
            if (hold && st == AL_PLAYING) alSourcePause(source);
            if (!hold && st == AL_PAUSED) alSourcePlay(source);
        };
        apply(v.source);
        for (const OneShot& o : v.oneShots) apply(o.source);
    }
    void StartPausedIfHeld(ALuint source, const VoiceParams& p) const {
        if (paused && !p.ignorePause) alSourcePause(source);
    }
    bool Held(const Voice& v) const { return paused && !v.params.ignorePause; }

    /// Stops the main clip and takes every buffer off the source.
    void Detach(Voice& v);
    /// Starts streaming the voice's clip at `offsetSeconds`.
    void StartStream(Voice& v, float offsetSeconds);
    /// Takes played blocks off the queue, queues up to `blocks` fresh ones, and restarts a
    /// source that ran dry.
    void Refill(Voice& v, int blocks);
};

// ---------------------------------------------------------------- [SECTION] device and context

OpenAlBackend::OpenAlBackend(Output output, int loopbackRate) : state(std::make_unique<State>()) {
    State& s = *state;
    if (output == Output::Loopback) {
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        s.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (openLoopback && s.render) s.device = openLoopback(nullptr);
    } else {
        s.device = alcOpenDevice(nullptr);
    }
    if (!s.device) {
        Log::Error("audio", "OpenAL could not open the {} output; the game runs without sound.",
                   output == Output::Loopback ? "loopback" : "default");
        return;
    }
    // The limiter holds the mix within full scale when many cues pile up, where adding them
    // up would clip; OpenAL Soft leaves it off for a float output unless asked. No sound goes to
    // an effect slot (filters sit on the direct path), and the context's voices, made all at
    // once, are smaller without the auxiliary sends: 0.7 MB less of 8.7.
    // clang-format off
    const ALCint deviceAttributes[] = {
        ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE,
        ALC_MAX_AUXILIARY_SENDS, 0,
        0};
    const ALCint loopbackAttributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
        ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
        ALC_FREQUENCY, loopbackRate,
        ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE,
        ALC_MAX_AUXILIARY_SENDS, 0,
        0};
    // clang-format on
    s.context = alcCreateContext(
        s.device, output == Output::Loopback ? loopbackAttributes : deviceAttributes);
    if (!s.context) {
        Log::Error("audio",
                   "OpenAL opened a device but could not make a context on it; "
                   "the game runs without sound.");
        alcCloseDevice(s.device);
        s.device = nullptr;
        return;
    }
    alcMakeContextCurrent(s.context);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(1.0f);
    alSpeedOfSound(343.3f);
    if (alcIsExtensionPresent(s.device, "ALC_EXT_EFX")) {
        s.efx.genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
        s.efx.deleteFilters =
            reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
        s.efx.filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
        s.efx.filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
    }
}

OpenAlBackend::~OpenAlBackend() {
    State& s = *state;
    if (!s.Ready()) return;
    for (auto& [id, v] : s.voices) {
        for (const OneShot& o : v.oneShots) s.spareOneShots.push_back(o.source);
        s.Detach(v);
        alDeleteSources(1, &v.source);
        if (!v.spareBlocks.empty())
            alDeleteBuffers(ALsizei(v.spareBlocks.size()), v.spareBlocks.data());
        if (v.filter && s.efx.Available()) s.efx.deleteFilters(1, &v.filter);
    }
    if (!s.spareOneShots.empty())
        alDeleteSources(ALsizei(s.spareOneShots.size()), s.spareOneShots.data());
    for (auto& [id, buffer] : s.buffers) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
    alcCloseDevice(s.device);
}

bool OpenAlBackend::IsOpen() const {
    return state->context != nullptr;
}
bool OpenAlBackend::HasEfx() const {
    return state->efx.Available();
}
void OpenAlBackend::SetReleaseUploadedClips(bool release) {
    state->releaseUploaded = release;
}

void OpenAlBackend::RenderLoopback(float* out, int frames) {
    State& s = *state;
    if (!s.render || !s.Ready()) {
        std::fill(out, out + 2 * size_t(std::max(frames, 0)), 0.0f);
        return;
    }
    s.render(s.device, out, frames);
}

// ---------------------------------------------------------------- [SECTION] buffers, sources and
// filters

ALuint OpenAlBackend::State::Buffer(const AudioClip& clip) {
    auto it = buffers.find(clip.Id());
    if (it != buffers.end()) return it->second;
    if (!clip.HasSamples()) {
        // buffer 0 plays nothing; kept so that the clip is reported once
        Log::Error("audio",
                   "Clip '{}' gave its samples to another output and has none left for this "
                   "one; it plays silent here.",
                   clip.Name());
        buffers.emplace(clip.Id(), 0);
        return 0;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    std::span<const int16_t> ints = clip.Int16Samples();
    std::vector<int16_t> converted;
    if (clip.SampleFormat() == AudioClip::Format::Float32) {
        converted.resize(clip.SampleCount());
        for (size_t i = 0; i < converted.size(); ++i)
            converted[i] = int16_t(std::lround(clip.SampleAt(i) * 32767.0f));
        ints = converted;
    }
    alBufferData(buffer, AL_FORMAT_MONO16, ints.data(), ALsizei(ints.size_bytes()),
                 clip.SampleRate());
    buffers.emplace(clip.Id(), buffer);
    if (releaseUploaded) clip.ReleaseSamples();
    return buffer;
}

ALuint OpenAlBackend::State::TakeOneShotSource() {
    if (!spareOneShots.empty()) {
        ALuint source = spareOneShots.back();
        spareOneShots.pop_back();
        return source;
    }
    if (oneShotSources >= kMaxOneShotSources) {
        if (!warnedFull)
            Log::Warning("audio", "More than {} one-shots sound at once; further ones are dropped.",
                         kMaxOneShotSources);
        warnedFull = true;
        return 0;
    }
    ALuint source = 0;
    alGenSources(1, &source);
    ++oneShotSources;
    return source;
}

void OpenAlBackend::State::Apply(ALuint source, const VoiceParams& p, float gainScale, bool main,
                                 bool streamed) const {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    SetVector(source, AL_POSITION, p.spatial ? p.position : glm::vec3(0.0f));
    SetVector(source, AL_VELOCITY, p.spatial ? p.velocity : glm::vec3(0.0f));
    alSourcef(source, AL_GAIN, std::max(p.gain * gainScale, 0.0f));
    alSourcef(source, AL_PITCH, std::max(p.pitch, 0.01f));
    // A zero reference distance would silence a spatial source everywhere.
    float reference = std::max(p.minDistance, 0.01f);
    alSourcef(source, AL_REFERENCE_DISTANCE, reference);
    alSourcef(source, AL_MAX_DISTANCE, std::max(p.maxDistance, reference));
    alSourcef(source, AL_ROLLOFF_FACTOR, p.spatial ? 1.0f : 0.0f);
    // a streamed clip loops by being queued on, never by OpenAL going back over its queue
    alSourcei(source, AL_LOOPING, main && p.loop && !streamed ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::State::ApplyFilter(Voice& v) {
    if (!efx.Available()) return;
    bool low = v.params.lowPassCutoff > 0, high = v.params.highPassCutoff > 0;
    ALint attach = AL_FILTER_NULL;
    if (low || high) {
        if (!v.filter) efx.genFilters(1, &v.filter);
        float gainHF =
            low ? 1.0f / std::sqrt(1.0f + std::pow(kLowPassCorner / v.params.lowPassCutoff, 2.0f))
                : 1.0f;
        float gainLF =
            high
                ? 1.0f / std::sqrt(1.0f + std::pow(v.params.highPassCutoff / kHighPassCorner, 2.0f))
                : 1.0f;
        if (low && high) {
            efx.filteri(v.filter, AL_FILTER_TYPE, AL_FILTER_BANDPASS);
            efx.filterf(v.filter, AL_BANDPASS_GAINHF, gainHF);
            efx.filterf(v.filter, AL_BANDPASS_GAINLF, gainLF);
        } else if (low) {
            efx.filteri(v.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
            efx.filterf(v.filter, AL_LOWPASS_GAINHF, gainHF);
        } else {
            efx.filteri(v.filter, AL_FILTER_TYPE, AL_FILTER_HIGHPASS);
            efx.filterf(v.filter, AL_HIGHPASS_GAINLF, gainLF);
        }
        attach = ALint(v.filter);
    }
    // A source copies the filter when it is attached, so every change attaches again.
    alSourcei(v.source, AL_DIRECT_FILTER, attach);
    for (const OneShot& o : v.oneShots) alSourcei(o.source, AL_DIRECT_FILTER, attach);
}

// ---------------------------------------------------------------- [SECTION] streamed clips

void OpenAlBackend::State::Detach(Voice& v) {
    alSourceStop(v.source);
    if (v.stream) {
        // a stopped source has played every queued buffer: all of them come off
        ALint queued = 0;
        alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
        for (ALint i = 0; i < queued; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(v.source, 1, &buffer);
            v.spareBlocks.push_back(buffer);
        }
        v.stream.reset();
    }
    alSourcei(v.source, AL_BUFFER, 0);
}

void OpenAlBackend::State::StartStream(Voice& v, float offsetSeconds) {
    if (v.spareBlocks.empty()) {
        v.spareBlocks.resize(StreamQueue::kBlocks);
        alGenBuffers(StreamQueue::kBlocks, v.spareBlocks.data());
    }
    v.stream.emplace(
        Streaming{StreamQueue(v.clip, offsetSeconds), v.clip->OpenStream(offsetSeconds)});
    Refill(v, kBlocksAtStart);
    alSourcePlay(v.source);
    StartPausedIfHeld(v.source, v.params);
}

void OpenAlBackend::State::Refill(Voice& v, int blocks) {
    Streaming& s = *v.stream;
    ALint played = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &played);
    for (ALint i = 0; i < played && s.queue.QueuedBlocks() > 0; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(v.source, 1, &buffer);
        v.spareBlocks.push_back(buffer);
        s.queue.Played();
    }
    const bool ranDry = s.queue.QueuedBlocks() == 0;
    for (size_t samples; blocks > 0 && (samples = s.queue.NextBlock(v.params.loop)); --blocks) {
        std::span<float> floats(blockFloats.data(), samples);
        if (s.cursor)
            s.cursor->Read(floats);
        else
            std::fill(floats.begin(), floats.end(), 0.0f);
        for (size_t i = 0; i < samples; ++i)
            blockInts[i] = int16_t(std::lround(std::clamp(floats[i], -1.0f, 1.0f) * 32767.0f));
        ALuint buffer = v.spareBlocks.back();
        v.spareBlocks.pop_back();
        alBufferData(buffer, AL_FORMAT_MONO16, blockInts.data(), ALsizei(samples * 2),
                     v.clip->SampleRate());
        alSourceQueueBuffers(v.source, 1, &buffer);
        s.queue.Queued(samples);
    }
    // A frame long enough to play the whole queue stops the source; it goes on from the fresh
    // blocks, a gap heard but no end.
    if (ranDry && s.queue.QueuedBlocks() > 0 && !Held(v) && !Sounding(v.source))
        alSourcePlay(v.source);
}

// ---------------------------------------------------------------- [SECTION] the backend interface

VoiceId OpenAlBackend::CreateVoice() {
    State& s = *state;
    if (!s.Ready()) return 0;
    Voice v;
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("audio", "OpenAL has no free source for another sound; it stays silent.");
        return 0;
    }
    v.oneShots.reserve(4);
    VoiceId id = s.nextVoice++;
    s.voices.emplace(id, std::move(v));
    return id;
}

void OpenAlBackend::DestroyVoice(VoiceId voice) {
    State& s = *state;
    Voice* v = s.Ready() ? s.Find(voice) : nullptr;
    if (!v) return;
    Stop(voice);
    alDeleteSources(1, &v->source);
    if (!v->spareBlocks.empty())
        alDeleteBuffers(ALsizei(v->spareBlocks.size()), v->spareBlocks.data());
    if (v->filter) s.efx.deleteFilters(1, &v->filter);
    s.voices.erase(voice);
}

void OpenAlBackend::SetParams(VoiceId voice, const VoiceParams& params) {
    State& s = *state;
    Voice* v = s.Ready() ? s.Find(voice) : nullptr;
    if (!v) return;
    bool filterChanged = params.lowPassCutoff != v->params.lowPassCutoff ||
                         params.highPassCutoff != v->params.highPassCutoff;
    bool pauseChanged = params.ignorePause != v->params.ignorePause;
    v->params = params;
    s.Apply(v->source, params, 1.0f, true, v->stream.has_value());
    for (const OneShot& o : v->oneShots) s.Apply(o.source, params, o.scale, false);
    if (filterChanged) s.ApplyFilter(*v);
    if (pauseChanged && s.paused) s.Hold(*v, !params.ignorePause);
}

void OpenAlBackend::Play(VoiceId voice, const ClipPtr& clip, float offsetSeconds) {
    State& s = *state;
    Voice* v = s.Ready() ? s.Find(voice) : nullptr;
    if (!v || !clip) return;
    s.Detach(*v);
    v->clip = clip;
    if (clip->IsStreamed()) {
        alSourcei(v->source, AL_LOOPING, AL_FALSE);
        s.StartStream(*v, offsetSeconds);
        return;
    }
    alSourcei(v->source, AL_BUFFER, ALint(s.Buffer(*clip)));
    alSourcei(v->source, AL_LOOPING, v->params.loop ? AL_TRUE : AL_FALSE);
    alSourcef(v->source, AL_SEC_OFFSET, std::clamp(offsetSeconds, 0.0f, clip->Length()));
    alSourcePlay(v->source);
    s.StartPausedIfHeld(v->source, v->params);
}

void OpenAlBackend::PlayOneShot(VoiceId voice, const ClipPtr& clip, float volumeScale) {
    State& s = *state;
    Voice* v = s.Ready() ? s.Find(voice) : nullptr;
    if (!v || !clip) return;
    if (clip->IsStreamed()) {
        if (!s.warnedStreamedOneShot)
            Log::Warning("audio",
                         "Clip '{}' streams and cannot play as a one-shot; play it as a "
                         "source's clip instead.",
                         clip->Name());
        s.warnedStreamedOneShot = true;
        return;
    }
    ALuint source = s.TakeOneShotSource();
    if (!source) return;
    alSourcei(source, AL_BUFFER, ALint(s.Buffer(*clip)));
    s.Apply(source, v->params, volumeScale, false);
    v->oneShots.push_back({source, volumeScale});
    if (v->filter) alSourcei(source, AL_DIRECT_FILTER, ALint(v->filter));
    alSourcePlay(source);
    s.StartPausedIfHeld(source, v->params);
}

void OpenAlBackend::Stop(VoiceId voice) {
    State& s = *state;
    Voice* v = s.Ready() ? s.Find(voice) : nullptr;
    if (!v) return;
    s.Detach(*v);
    for (const OneShot& o : v->oneShots) {
        alSourceStop(o.source);
        alSourcei(o.source, AL_BUFFER, 0);
        alSourcei(o.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
        s.spareOneShots.push_back(o.source);
    }
    v->oneShots.clear();
}

bool OpenAlBackend::IsPlayingMain(VoiceId voice) const {
    State& s = *state;
    Voice* v = s.Ready() ? s.Find(voice) : nullptr;
    if (!v) return false;
    // a stream that ran dry in a long frame is refilled and restarted by the next update
    return Sounding(v->source) || (v->stream && v->stream->queue.MoreToQueue(v->params.loop));
}

int OpenAlBackend::OneShotsPlaying(VoiceId voice) const {
    State& s = *state;
    Voice* v = s.Ready() ? s.Find(voice) : nullptr;
    if (!v) return 0;
    return int(std::count_if(v->oneShots.begin(), v->oneShots.end(),
                             [](const OneShot& o) { return Sounding(o.source); }));
}

float OpenAlBackend::MainTime(VoiceId voice) const {
    State& s = *state;
    Voice* v = s.Ready() ? s.Find(voice) : nullptr;
    if (!v || !Sounding(v->source)) return 0.0f;
    if (v->stream) {
        ALint intoQueue = 0;
        alGetSourcei(v->source, AL_SAMPLE_OFFSET, &intoQueue);
        return v->stream->queue.Time(size_t(std::max(intoQueue, 0)));
    }
    ALfloat seconds = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlBackend::SetMainTime(VoiceId voice, float seconds) {
    State& s = *state;
    Voice* v = s.Ready() ? s.Find(voice) : nullptr;
    if (!v || !v->clip) return;
    if (v->stream) {
        s.Detach(*v);
        s.StartStream(*v, seconds);
        return;
    }
    alSourcef(v->source, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, v->clip->Length()));
}

void OpenAlBackend::SetListenerGain(float gain) {
    if (state->Ready()) alListenerf(AL_GAIN, std::max(gain, 0.0f));
}

void OpenAlBackend::SetListenerPaused(bool paused) {
    State& s = *state;
    if (!s.Ready() || paused == s.paused) return;
    s.paused = paused;
    for (auto& [id, v] : s.voices)
        if (!v.params.ignorePause) s.Hold(v, paused);
}

void OpenAlBackend::Update(float /*realDt*/) {
    State& s = *state;
    if (!s.Ready()) return;
    for (auto& [id, v] : s.voices) {
        if (v.stream) s.Refill(v, 1);
        std::erase_if(v.oneShots, [&](const OneShot& o) {
            if (Sounding(o.source)) return false;
            alSourcei(o.source, AL_BUFFER, 0);
            alSourcei(o.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
            s.spareOneShots.push_back(o.source);
            return true;
        });
    }
}

}  // namespace engine
