#include "engine/backends/openal/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

// [SECTION] device and context
// [SECTION] buffers, sources and filters
// [SECTION] the backend interface

namespace engine {

namespace {
// Enough for every cue of a busy moment; past it a one-shot is dropped rather than cutting others.
constexpr int kMaxOneShotSources = 48;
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

struct Voice {
    ALuint source = 0;
    ALuint filter = 0;
    VoiceParams params;
    ClipPtr clip;
    std::vector<OneShot> oneShots;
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
    void Apply(ALuint source, const VoiceParams& p, float gainScale, bool main) const;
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
        alDeleteSources(1, &v.source);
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

void OpenAlBackend::State::Apply(ALuint source, const VoiceParams& p, float gainScale,
                                 bool main) const {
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
    alSourcei(source, AL_LOOPING, main && p.loop ? AL_TRUE : AL_FALSE);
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
    s.Apply(v->source, params, 1.0f, true);
    for (const OneShot& o : v->oneShots) s.Apply(o.source, params, o.scale, false);
    if (filterChanged) s.ApplyFilter(*v);
    if (pauseChanged && s.paused) s.Hold(*v, !params.ignorePause);
}

void OpenAlBackend::Play(VoiceId voice, const ClipPtr& clip, float offsetSeconds) {
    State& s = *state;
    Voice* v = s.Ready() ? s.Find(voice) : nullptr;
    if (!v || !clip) return;
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, ALint(s.Buffer(*clip)));
    v->clip = clip;
    alSourcef(v->source, AL_SEC_OFFSET, std::clamp(offsetSeconds, 0.0f, clip->Length()));
    alSourcePlay(v->source);
    s.StartPausedIfHeld(v->source, v->params);
}

void OpenAlBackend::PlayOneShot(VoiceId voice, const ClipPtr& clip, float volumeScale) {
    State& s = *state;
    Voice* v = s.Ready() ? s.Find(voice) : nullptr;
    if (!v || !clip) return;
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
    alSourceStop(v->source);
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
    return v && Sounding(v->source);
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
    ALfloat seconds = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlBackend::SetMainTime(VoiceId voice, float seconds) {
    State& s = *state;
    Voice* v = s.Ready() ? s.Find(voice) : nullptr;
    if (v && v->clip)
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
