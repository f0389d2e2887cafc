#include "content/audio/SoundManagerSetup.h"

#include "content/audio/GameClips.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/audio/Krel_CreateAudioSource.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameplayHooks.h"
#include "game/rider/BikeCrashHooks.h"
#include "game/traffic/TrafficRunLink.h"

namespace content {

namespace {
// Levels chosen so the music sits under the cues and the engine under both.
struct SourceSettings {
    const char* name;
    float volume;
    bool loop;
};
constexpr SourceSettings kMusic{"Music", 0.45f, true};
constexpr SourceSettings kEffects{"Effects", 0.9f, false};
// The engine's place in the mix is its group's level, not the source's volume: stopping and
// resuming the bike switch the source between 0 and 1 and must come back to the same level.
constexpr SourceSettings kBike{"Bike", 1.0f, true};
constexpr float kEngineMixVolume = 0.55f;
constexpr SourceSettings kCamFlash{"CamFlash", 0.8f, false};
constexpr SourceSettings kTicking{"Ticking", 0.5f, false};
constexpr SourceSettings kHorn{"Horn", 1.0f, false};
constexpr SourceSettings kScrape{"Scrape", 0.7f, false};

engine::AudioSource& AddSource(engine::SceneObject& parent, const SourceSettings& s) {
    engine::SceneObject& o = parent.GetWorld().CreateObject(s.name, &parent);
    auto& source = o.AddComponent<engine::AudioSource>();
    source.SetPlayOnEnable(false);
    source.SetVolume(s.volume);
    source.SetLoop(s.loop);
    source.SetSpatialBlend(0.0f);
    return source;
}

// Calls the manager alive when the call is made; nothing when there is none.
template <void (game::SoundManager::*Cue)()>
std::function<void()> Forward() {
    return [] {
        if (game::SoundManager* m = game::SoundManager::Instance()) (m->*Cue)();
    };
}

engine::AudioSource* MakeSoundtrack(engine::SceneObject& owner, std::string_view clipName) {
    engine::ClipPtr clip = GameClips::Find(clipName);
    if (!clip) {
        engine::Log::Warning(
            "audio", "There is no clip named '{}' for the gameplay soundtrack; the run has none.",
            clipName);
        return nullptr;
    }
    return game::Krel_CreateAudioSource::NewAudioSource(engine::AudioMixer::Music(), owner,
                                                        "GamePlay Soundtrack", 0, 0, 0.35f, clip,
                                                        true, true, false);
}
}  // namespace

void SoundManagerSetup::BindGameplayHooks() {
    game::GameplayCalls& calls = game::GameplayHooks::Calls();
    calls.playBikeUpShifting = Forward<&game::SoundManager::PlayBikeUpShifting>();
    calls.playBikeIdle = Forward<&game::SoundManager::PlayBikeIdle>();
    calls.playScrape = Forward<&game::SoundManager::PlayScrape>();
    calls.playSlowHit = Forward<&game::SoundManager::PlaySlowHit>();
    calls.playWheelieEnd = Forward<&game::SoundManager::PlayWheelieEnd>();
    calls.stopMenuMusic = Forward<&game::SoundManager::StopMusic>();
    calls.makeSoundtrack = MakeSoundtrack;

    game::BikeCrashCalls& bike = game::BikeCrashHooks::Calls();
    bike.stopBikeEngine = Forward<&game::SoundManager::StopBikeSound>();
    bike.playCrash = Forward<&game::SoundManager::PlayCrash>();
    bike.playHorn = Forward<&game::SoundManager::PlayHorn>();
    bike.stopTicking = Forward<&game::SoundManager::StopTicking>();
    bike.playBikeIdle = Forward<&game::SoundManager::PlayBikeIdle>();
    bike.setBikeAudioVolume = [](float volume) {
        game::SoundManager* m = game::SoundManager::Instance();
        if (engine::AudioSource* source = m ? m->bikeSource.Get() : nullptr)
            source->SetVolume(volume);
    };

    game::TrafficRunCalls& traffic = game::TrafficRunLink::Calls();
    traffic.playHorn = Forward<&game::SoundManager::PlayHorn>();
    traffic.startTicking = Forward<&game::SoundManager::StartTicking>();
}

game::SoundManager& SoundManagerSetup::Build(engine::World& world) {
    BindGameplayHooks();
    engine::SceneObject& root = world.CreateObject("SoundManager");
    auto& m = root.AddComponent<game::SoundManager>();
    m.musicSource = AddSource(root, kMusic);
    m.musicSource->SetOutputGroup(engine::AudioMixer::Music());
    m.effectsSource = AddSource(root, kEffects);
    m.bikeSource = AddSource(root, kBike);
    auto engineMix = std::make_shared<engine::AudioMixerGroup>("Engine");
    engineMix->SetVolume(kEngineMixVolume);
    engineMix->SetParent(engine::AudioMixer::Effects());
    m.bikeSource->SetOutputGroup(engineMix);
    m.camFlashSource = AddSource(root, kCamFlash);
    m.tickingSource = AddSource(root, kTicking);
    m.hornSource = AddSource(root, kHorn);
    m.bikeScrapeSource = AddSource(root, kScrape);

    m.bgMusic = GameClips::Get(GameClip::Music);
    m.buttonClick = GameClips::Get(GameClip::ButtonTap);
    m.policeLevelFail = GameClips::Get(GameClip::PoliceFail);
    m.missionComplete = GameClips::Get(GameClip::MissionComplete);
    m.speedCamFlash = GameClips::Get(GameClip::CameraFlash);
    m.ticking = GameClips::Get(GameClip::Ticking);
    m.countdown = GameClips::Get(GameClip::Countdown);
    m.radio = GameClips::Get(GameClip::Radio);
    m.crash = GameClips::Get(GameClip::Crash);
    m.cashCount = GameClips::Get(GameClip::CashCount);
    m.carSlowHit = GameClips::Get(GameClip::SlowHit);
    m.coinAttract = GameClips::Get(GameClip::CoinsAttract);
    m.bikeIdle = GameClips::Get(GameClip::EngineIdle);
    m.bikeUpShifting = GameClips::Get(GameClip::EngineUpShift);
    m.bikeLoop = GameClips::Get(GameClip::EngineRunning);
    m.hornClips = GameClips::Horns();
    return m;
}

}  // namespace content
