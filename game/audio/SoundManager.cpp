/*
 * Turns cue requests into playback on the scene's audio sources. A cue raises OnCue first, then in
 * general checks its preference and fetches its source by slot; a source that is gone makes the
 * request do nothing. State that outlives a call sits in three places: the count of signalling
 * cars with its delay routine, the up-shift token with its waiting task, and the last engine
 * speed. Idle, up-shift and running loop share the bike source, so a clip change there is followed
 * by ApplyEnginePitch before Play.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "game/audio/Krel_CreateAudioSource.h"
#include "game/core/PrefsManager.h"

// [SECTION] instance, preferences and sources
// [SECTION] music
// [SECTION] cues
// [SECTION] ticking
// [SECTION] rider engine

namespace game {

namespace {
engine::StaticValue<engine::Ref<SoundManager>> instance;

constexpr int kGameplayScene = 2;           // build index
constexpr float kTickingStartDelay = 5.0f;  // s of game time
constexpr float kHornChanceAbove = 0.7f;    // a draw in [0, 1] above this plays a horn
constexpr float kHornMaxVolume = 0.5f;

// Indexed by SourceSlot, so the order must match that enum, as must the array in Source; otherwise
// the warning would name the wrong field.
constexpr const char* kSlotNames[] = {"musicSource",     "effectsSource", "bikeSource",
                                      "camFlashSource",  "tickingSource", "hornSource",
                                      "bikeScrapeSource"};
}  // namespace

// ---------------------------------------------------------------- [SECTION] instance, preferences
// and sources

SoundManager* SoundManager::Instance() {
    return instance->Get();
}

void SoundManager::OnCreate() {
    // A second manager leaves the first in place. OnDestroy does not clear the instance, so a
    // later scene's manager can take over only because the Ref tests false once its object is
    // gone.
    if (!*instance) instance = engine::Ref<SoundManager>(this);
}

void SoundManager::OnStart() {
    PlayMusic();
}

void SoundManager::OnDestroy() {
    // The up-shift wait is a static task that the component does not own, so it has to be told to
    // end here.
    CancelShift();
}

// Callers pass __func__, so renaming a cue method also changes the name that listeners receive.
void SoundManager::Observe(std::string_view operation) {
    if (OnCue.HasListeners()) OnCue.Raise(operation);
}

// Read again at each request, so a changed preference counts from the next cue on and does not
// stop what is already sounding.
bool SoundManager::SoundOn() const {
    return PrefsManager::sound() != 0;
}
bool SoundManager::MusicOn() const {
    return PrefsManager::music() != 0;
}

engine::AudioSource* SoundManager::Source(SourceSlot slot) {
    engine::Ref<engine::AudioSource>* refs[] = {&musicSource,     &effectsSource, &bikeSource,
                                                &camFlashSource,  &tickingSource, &hornSource,
                                                &bikeScrapeSource};
    engine::AudioSource* source = refs[slot]->Get();
    unsigned bit = 1u << slot;
    // One bit per slot keeps a missing source from filling the log: Horn is slot 5, so its bit is
    // 32. Bits are not cleared, so a source lost a second time is not reported again.
    if (!source && !(warnedMissing & bit)) {
        engine::Log::Warning("audio", "SoundManager on '{}' has no {}; assign it in the scene.",
                             GetObject().Name(), kSlotNames[slot]);
        warnedMissing |= bit;
    }
    return source;
}

void SoundManager::OneShot(SourceSlot slot, const engine::ClipPtr& clip) {
    if (engine::AudioSource* source = Source(slot)) source->PlayOneShot(clip);
}

// ---------------------------------------------------------------- [SECTION] music

engine::AudioSource* SoundManager::MakeSoundtrack(engine::SceneObject& owner,
                                                  std::string_view clipName) {
    // Empty entries in the list are skipped, and of two clips with the same name the first wins.
    const auto named = [clipName](const engine::ClipPtr& c) { return c && c->Name() == clipName; };
    const auto it = std::find_if(gameplaySoundtracks.begin(), gameplaySoundtracks.end(), named);
    if (it == gameplaySoundtracks.end()) {
        engine::Log::Warning(
            "audio", "There is no clip named '{}' for the gameplay soundtrack; the run has none.",
            clipName);
        return nullptr;
    }
    return Krel_CreateAudioSource::NewAudioSource(engine::AudioMixer::Music(), owner,
                                                  "GamePlay Soundtrack", 0, 0, soundtrackVolume,
                                                  *it, true, true, false);
}

void SoundManager::PlayMusic() {
    Observe(__func__);
    // OnStart comes through here in whichever scene the manager lives, so the gameplay scene is
    // held back at this point. When the music does play, listeners hear two cues, PlayMusic and
    // then PlayMusicGameplay.
    if (!MusicOn() || GetWorld().Scenes().ActiveSceneIndex() == kGameplayScene) return;
    PlayMusicGameplay();
}

void SoundManager::PlayMusicGameplay() {
    Observe(__func__);
    if (!MusicOn()) return;
    if (engine::AudioSource* music = Source(Music)) {
        music->SetClip(bgMusic);
        music->Play();
    }
}

void SoundManager::StopMusic() {
    Observe(__func__);
    // No preference check, so music that began before the preference was switched off can still be
    // stopped.
    if (engine::AudioSource* music = Source(Music)) music->Stop();
}

void SoundManager::MuteUnMuteMusic(bool state) {
    Observe(__func__);
    if (engine::AudioSource* music = Source(Music)) music->SetMute(state);
}

void SoundManager::MuteUnMuteVolume(bool state) {
    Observe(__func__);
    // The bike, horn, ticking, camera-flash and scrape sources are not touched by this mute.
    if (engine::AudioSource* effects = Source(Effects)) effects->SetMute(state);
}

// ---------------------------------------------------------------- [SECTION] cues

void SoundManager::PlayButtonTapSound() {
    Observe(__func__);
    if (SoundOn()) OneShot(Effects, buttonClick);
}
void SoundManager::PlayPolicePursuitFailed() {
    Observe(__func__);
    if (SoundOn()) OneShot(Effects, policeLevelFail);
}
void SoundManager::PlayMissionComplete() {
    Observe(__func__);
    if (SoundOn()) OneShot(Effects, missionComplete);
}
void SoundManager::PlayCamFlash() {
    Observe(__func__);
    if (SoundOn()) OneShot(CamFlash, speedCamFlash);
}
void SoundManager::PlayRadio() {
    Observe(__func__);
    if (SoundOn()) OneShot(CamFlash, radio);
}
void SoundManager::PlayCashCount() {
    Observe(__func__);
    if (SoundOn()) OneShot(Effects, cashCount);
}
void SoundManager::PlayCoinsAttract() {
    Observe(__func__);
    OneShot(Effects, coinAttract);
}
void SoundManager::PlayCountDown() {
    Observe(__func__);
    if (SoundOn()) OneShot(Effects, countdown);
}
void SoundManager::PlayCrash() {
    Observe(__func__);
    if (SoundOn()) OneShot(Effects, crash);
}

void SoundManager::PlaySlowHit() {
    Observe(__func__);
    if (!SoundOn()) return;
    OneShot(Scrape, carSlowHit);
    engine::Log::Info("audio", "PlayCarImpact");
}

void SoundManager::PlayScrape() {
    Observe(__func__);
    if (SoundOn()) OneShot(Scrape, carSlowHit);
}

void SoundManager::StopMetalScrapeLoop() {
    Observe(__func__);
    engine::Log::Info("audio", "StopMetalScrapeLoop");
}
void SoundManager::PlayWheelieEnd() {
    Observe(__func__);
    engine::Log::Info("audio", "PlayWheelieEnd");
}

void SoundManager::PlayHorn() {
    Observe(__func__);
    // A draw of 0.75 sounds a horn; exactly 0.7 does not.
    if (!SoundOn() || !(engine::Random::Value() > kHornChanceAbove)) return;
    engine::AudioSource* horn = Source(Horn);
    if (!horn) return;
    horn->SetVolume(engine::Random::Range(0.0f, kHornMaxVolume));
    if (hornClips.empty()) {
        engine::Log::Warning("audio", "SoundManager on '{}' has no horn clips; assign hornClips.",
                             GetObject().Name());
        return;
    }
    // Relies on the integer Range leaving out its upper bound: with three clips the index is 0, 1
    // or 2.
    horn->PlayOneShot(hornClips[size_t(engine::Random::Range(0, int(hornClips.size())))]);
}

// ---------------------------------------------------------------- [SECTION] ticking

void SoundManager::StartTicking() {
    Observe(__func__);
    if (!SoundOn()) return;
    // Counted before the source is looked up, so that the matching StopTicking balances it even
    // when no source is there.
    ++carsTurning;
    engine::AudioSource* source = Source(Ticking);
    // One delay serves all cars: if a second car signals 3 s into the wait, the ticking still
    // starts 5 s after the first.
    if (source && !source->IsPlaying() && !tickingDelayRoutine.IsRunning())
        tickingDelayRoutine = StartRoutine(StartTickingAfterDelay(kTickingStartDelay));
}

engine::Routine SoundManager::StartTickingAfterDelay(float delay) {
    co_await engine::WaitSeconds{delay};
    engine::AudioSource* source = Source(Ticking);
    // StopTicking lowers the count but does not end this wait, so the count is checked again in
    // case the last car stopped signalling meanwhile.
    if (carsTurning > 0 && source && !source->IsPlaying()) {
        source->SetClip(ticking);
        source->Play();
    }
    tickingDelayRoutine = {};
}

void SoundManager::StopTicking() {
    Observe(__func__);
    int before = carsTurning;
    carsTurning = std::max(before - 1, 0);
    engine::AudioSource* source = tickingSource.Get();
    // Decided on the count before this call: from 2 the ticking goes on, from 1 it stops. An
    // unmatched call finds 0, leaves it at 0 and still stops a playing source.
    if (before <= 1 && source && source->IsPlaying()) source->Stop();
}

// ---------------------------------------------------------------- [SECTION] rider engine

void SoundManager::PlayBikeIdle() {
    Observe(__func__);
    if (!SoundOn()) return;
    // Must come before the early return below: even when idle already plays, a pending up-shift
    // would otherwise replace it with the running loop.
    CancelShift();
    engine::AudioSource* bike = Source(Bike);
    if (!bike || (bike->IsPlaying() && bike->Clip() == bikeIdle)) return;
    bike->Stop();
    bike->SetClip(bikeIdle);
    bike->SetLoop(true);
    // Has to follow SetClip, because the pitch is chosen by the source's current clip; called
    // earlier, idle could inherit the running loop's pitch.
    ApplyEnginePitch();
    bike->Play();
}

void SoundManager::PlayBikeUpShifting() {
    Observe(__func__);
    if (!SoundOn()) return;
    CancelShift();
    shiftToken.emplace();
    engine::AudioSource* bike = Source(Bike);
    if (!bike || !bikeUpShifting || !bikeLoop) return;
    bike->Stop();
    bike->SetClip(bikeUpShifting);
    bike->SetLoop(false);
    ApplyEnginePitch();
    bike->Play();
    // nearbyint rounds halves to even in the default rounding mode
    delayMs = int(std::nearbyint(double(bikeUpShifting->Length()) * 1000.0));
    // The clip's length is the right wait only because the up-shift plays at pitch 1; a clip of
    // 0.85 s gives 850 ms.
    WaitForShift(engine::Ref<SoundManager>(this), shiftToken->Token(), delayMs);
}

// Static, with its parameters held by value in the coroutine frame, so the wait can outlast the
// manager; the Ref is looked up again only after the wait.
engine::Task SoundManager::WaitForShift(engine::Ref<SoundManager> self,
                                        engine::CancellationToken token, int milliseconds) {
    // A named awaiter: GCC 12 destroys a temporary one, and the token it holds, twice.
    engine::Delay wait{milliseconds, token};
    if (!co_await wait) co_return;  // a newer request came first
    if (SoundManager* manager = self.Get()) manager->ShiftWaitEnded();
}

void SoundManager::ShiftWaitEnded() {
    if (!shiftToken || shiftToken->IsCancelled()) return;
    engine::AudioSource* bike = bikeSource.Get();
    if (!bike) return;
    bike->SetClip(bikeLoop);
    bike->SetLoop(true);
    ApplyEnginePitch();
    bike->Play();
}

void SoundManager::CancelShift() {
    if (!shiftToken) return;
    // Cancel before dropping the token source. With two quick up-shifts, ShiftWaitEnded would find
    // the second request's fresh token and let the first wait start the loop too early.
    shiftToken->Cancel();
    shiftToken.reset();
}

void SoundManager::StopBikeSound() {
    Observe(__func__);
    if (engine::AudioSource* bike = Source(Bike)) bike->Stop();
}

void SoundManager::SetBikeRpm(float rpm) {
    // Kept even while idle or the up-shift plays, so that the running loop starts at the current
    // engine speed.
    bikeRpm = rpm;
    ApplyEnginePitch();
}

float SoundManager::EngineLoopPitch(float rpm) const {
    // A bad rpm or range from the scene plays the loop as recorded rather than at a wild rate.
    if (!(rpm > 0) || !std::isfinite(rpm) || !(engineLoopRpmPerOctave > 0)) return 1.0f;
    // The floor keeps the playback rate above zero even when the scene sets a minimum of 0 or
    // less.
    const float low = std::max(engineLoopMinPitch, 0.01f);
    const float octaves = (rpm - engineLoopRpm) / engineLoopRpmPerOctave;
    // With the default settings 11000 rpm is half an octave up, a rate of about 1.41; 5000 rpm
    // gives 0.5, and 15000 rpm would give 2.83 but is held at 2. The upper bound is raised to at
    // least low because std::clamp is undefined when its bounds are reversed.
    return std::clamp(std::exp2(octaves), low, std::max(engineLoopMaxPitch, low));
}

void SoundManager::ApplyEnginePitch() {
    engine::AudioSource* bike = bikeSource.Get();
    if (!bike) return;
    // Without the test for a loop clip, a source with no clip would equal an unassigned bikeLoop
    // and count as running.
    const bool running = bikeLoop && bike->Clip() == bikeLoop;
    const float pitch = running ? EngineLoopPitch(bikeRpm) : 1.0f;
    if (bike->Pitch() != pitch) bike->SetPitch(pitch);
}

}  // namespace game
