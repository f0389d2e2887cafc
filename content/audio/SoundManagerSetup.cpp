#include "content/audio/SoundManagerSetup.h"

#include "content/audio/GameClips.h"
#include "content/audio/SoundLevels.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/audio/SoundManager.h"
#include "game/core/Krel_DunewickProperties.h"

namespace content {

namespace {

// The levels come from resources/sounds.json: the music sits under the cues and the engine under
// both. The engine's place in the mix is its group's level, not the source's volume: stopping
// and resuming the bike switch the source between 0 and 1 and must come back to the same level.
engine::AudioSource& AddSource(engine::SceneObject& parent, const char* name,
                               const SoundLevels::Source& s) {
    engine::SceneObject& o = parent.GetWorld().CreateObject(name, &parent);
    auto& source = o.AddComponent<engine::AudioSource>();
    source.SetPlayOnEnable(false);
    source.SetVolume(s.volume);
    source.SetLoop(s.loop);
    source.SetSpatialBlend(0.0f);
    return source;
}

}  // namespace

void SoundManagerSetup::AddGameplaySoundtracks(game::SoundManager& m) {
    m.soundtrackVolume = SoundLevels::Get().soundtrackVolume;
    const game::Krel_DunewickProperties* props = game::Krel_DunewickProperties::Instance();
    if (!props) return;
    // Only the named themes are synthesized; a name without a clip is reported when it is picked.
    for (const std::string& name : props->gameplayClips)
        if (engine::ClipPtr clip = GameClips::Find(name)) m.gameplaySoundtracks.push_back(clip);
}

game::SoundManager& SoundManagerSetup::Build(engine::World& world) {
    engine::SceneObject& root = world.CreateObject("SoundManager");
    auto& m = root.AddComponent<game::SoundManager>();
    const SoundLevels& levels = SoundLevels::Get();
    engine::AudioMixer::SetHeadroom(levels.headroom);
    m.musicSource = AddSource(root, "Music", levels.music);
    m.musicSource->SetOutputGroup(engine::AudioMixer::Music());
    m.effectsSource = AddSource(root, "Effects", levels.effects);
    m.effectsSource->SetIgnoreListenerPause(true);  // the pause panel's taps
    m.bikeSource = AddSource(root, "Bike", levels.bike);
    auto engineMix = std::make_shared<engine::AudioMixerGroup>("Engine");
    engineMix->SetVolume(levels.engineMixVolume);
    engineMix->SetParent(engine::AudioMixer::Effects());
    m.bikeSource->SetOutputGroup(engineMix);
    m.engineLoopRpm = levels.engineLoop.rpm;
    m.engineLoopRpmPerOctave = levels.engineLoop.rpmPerOctave;
    m.engineLoopMinPitch = levels.engineLoop.minPitch;
    m.engineLoopMaxPitch = levels.engineLoop.maxPitch;
    m.camFlashSource = AddSource(root, "CamFlash", levels.camFlash);
    m.tickingSource = AddSource(root, "Ticking", levels.ticking);
    m.hornSource = AddSource(root, "Horn", levels.horn);
    m.bikeScrapeSource = AddSource(root, "Scrape", levels.scrape);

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
