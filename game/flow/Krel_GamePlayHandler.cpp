/*
 * Carries one gameplay run from scene creation to the stored score. OnCreate resets engine-wide
 * settings and fixes the run's mode and traffic direction; OnStart then spawns the bike and starts
 * the RaceStart routine, whose end marks the game as started. OnFrame adds up distance, which
 * feeds both the texts and the traffic difficulty. A crash comes in through CrashedPlayer, which
 * ends the started state and has FinishRace store the score after a delay. Other code follows the
 * run through the events and the static accessors, which look up the live handler.
 */
#include "game/flow/Krel_GamePlayHandler.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameConstants.h"
#include "game/core/Krel_DunewickProperties.h"
#include "game/core/ModeEnum.h"
#include "game/core/PlayerBikesHolder.h"
#include "game/core/PrefsManager.h"
#include "game/core/ReferencesManager.h"
#include "game/rider/BikeController.h"
#include "game/rider/PlayerBikeProperties.h"
#include "game/services/AnalyticsManager.h"
#include "game/traffic/Krel_PlayerHandler.h"
#include "game/traffic/Krel_TrafficPooling.h"
#include "game/world/EnvironmentManager.h"

namespace game {

using engine::Log;

namespace {
engine::StaticValue<engine::Ref<Krel_GamePlayHandler>> cachedHandler{};
}

// The scene is searched only when the cached reference is empty or its object is gone. A failed
// search caches an empty reference, so without a handler each call searches again.
Krel_GamePlayHandler* Krel_GamePlayHandler::Instance() {
    if (Krel_GamePlayHandler* h = cachedHandler->Get()) return h;
    engine::World* world = engine::World::CurrentOrNull();
    Krel_GamePlayHandler* found = world ? world->FindObjectOfType<Krel_GamePlayHandler>() : nullptr;
    cachedHandler = engine::Ref<Krel_GamePlayHandler>(found);
    return found;
}

bool Krel_GamePlayHandler::IsGameStarted() {
    const Krel_GamePlayHandler* h = Instance();
    return h && h->gameStarted;
}

TrafficType Krel_GamePlayHandler::CurrentTrafficType() {
    const Krel_GamePlayHandler* h = Instance();
    return h ? h->trafficModeType : TrafficType::OneWay;
}

bool Krel_GamePlayHandler::IsDarkWeather() {
    const Krel_GamePlayHandler* h = Instance();
    return h && h->weather != Weather::day;
}

// Like the other static accessors, this has a fallback for when no handler is live: endless mode
// here, one-way traffic, not started, not dark, and null for the rider and the bike.
ModeEnum Krel_GamePlayHandler::CurrentRunMode() {
    const Krel_GamePlayHandler* h = Instance();
    return h ? h->runMode : ModeEnum::endless;
}

engine::SceneObject* Krel_GamePlayHandler::Rider() {
    const Krel_GamePlayHandler* h = Instance();
    return h ? h->playerGameobject.Get() : nullptr;
}

const BikeController* Krel_GamePlayHandler::RiderBike() {
    const Krel_GamePlayHandler* h = Instance();
    return h ? h->bikeController.Get() : nullptr;
}

// ---- creation ----

void Krel_GamePlayHandler::OnCreate() {
    // Time scale and listener state belong to the engine and not to this scene, so a run sets them
    // itself and does not start with whatever the last one left, such as a pause.
    engine::Time::SetTimeScale(1);
    engine::AudioListener::SetVolume(1);
    engine::AudioListener::SetPause(false);
    SetGameStarted(false);
    gameState = GameState::Running;
    // Enough for both texts at usual values: "123.45 KM" takes 9 characters and "120KMH" takes 6.
    sb.reserve(16);
    CreateSoundtrack();
    // The direction is drawn once per run with even odds and later decides which score key
    // FinishRace writes.
    trafficModeType = engine::Random::Value() < 0.5f ? TrafficType::TwoWay : TrafficType::OneWay;
    engine::Time::SetTargetFrameRate(60);
    // a run is watched, not touched: the screen must not dim in the middle of it
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    // Kept as a copy, so a preference written during the run does not change how its difficulty
    // grows.
    runMode = static_cast<ModeEnum>(PrefsManager::currentMode());
}

void Krel_GamePlayHandler::CreateSoundtrack() {
    const Krel_DunewickProperties* props = Krel_DunewickProperties::Instance();
    if (!props || props->gameplayClips.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(props->gameplayClips.size()));
    SoundManager* sound = SoundManager::Instance();
    engine::AudioSource* source =
        sound ? sound->MakeSoundtrack(GetObject(), props->gameplayClips[pick]) : nullptr;
    // Without clips, a SoundManager or a source the run goes on with gameplaySoundtrack left
    // empty.
    if (!source) return;
    source->SetVolume(engine::Prefs::GetFloat(GameConstants::musicVolumeKey, 0.35f));
    // Lets the soundtrack play on while the audio listener is paused.
    source->SetIgnoreListenerPause(true);
    gameplaySoundtrack = engine::Ref<engine::AudioSource>(source);
}

// ---- before the first frame ----

void Krel_GamePlayHandler::OnStart() {
    ReferencesManager* registry = ReferencesManager::Instance();
    if (!registry) {
        Log::Error("core", "The gameplay scene has no ReferencesManager; the run is not set up.");
        return;
    }
    trafficPooling = registry->trafficPoolingManager;
    // Without a bike nothing else starts: no countdown, no start event, and the play is not
    // counted. The order matters, because the events raised by RaceStart may make listeners ask
    // for the rider.
    if (!SpawnPlayer()) return;
    StartRoutine(RaceStart());
    if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic();
    SendStartEvent();
    PrefsManager::AddNumOfTimesUserHasPlayed(1);
}

// Expects a live registry, which OnStart has already checked. It returns true once a bike is
// instantiated, even if that bike lacks one of the components looked up below, so their users test
// for null.
bool Krel_GamePlayHandler::SpawnPlayer() {
    ReferencesManager* registry = ReferencesManager::Instance();
    PlayerBikesHolder* holder = registry->playerBikeHolder.Get();
    if (!holder || holder->playerBikesPrefabs.empty()) {
        Log::Error("core",
                   "The gameplay scene's registry has no bike templates; no bike is spawned.");
        return false;
    }
    if (!spawnLocation) {
        Log::Error("core", "Krel_GamePlayHandler has no spawn location; no bike is spawned.");
        return false;
    }
    int index = PrefsManager::selectedBike();
    const int count = static_cast<int>(holder->playerBikesPrefabs.size());
    if (index < 0 || index >= count) {
        // A stale or foreign save must not end the run before it starts.
        Log::Warning("core",
                     "The stored selectedPlayerBike {} is not one of the {} bikes; riding bike 0 "
                     "and leaving the stored value as it is.",
                     index, count);
        index = 0;
    }
    const engine::Transform& at = spawnLocation->GetTransform();
    engine::SceneObject& bike =
        GetWorld().Instantiate(holder->playerBikesPrefabs[index], at.Position(), at.Rotation());
    playerGameobject = engine::Ref<engine::SceneObject>(bike);
    bikeController = engine::Ref<BikeController>(bike.GetComponentInChildren<BikeController>(true));
    playerHandler =
        engine::Ref<Krel_PlayerHandler>(bike.GetComponentInChildren<Krel_PlayerHandler>(true));
    playerBikeProperties =
        engine::Ref<PlayerBikeProperties>(bike.GetComponentInChildren<PlayerBikeProperties>(true));
    // The road streams around the bike unless the scene gave it another object to follow.
    if (EnvironmentManager* road = registry->environmentManager.Get(); road && !road->player)
        road->player = playerGameobject;
    // Raised last, when the references are filled and the road has something to follow, so
    // listeners can already use Rider and RiderBike.
    if (playerHandler) OnPlayerSpawned.Raise(*playerHandler);
    return true;
}

engine::Routine Krel_GamePlayHandler::RaceStart() {
    OnCountDownStarted.Raise();
    co_await engine::WaitSeconds{raceStartDelay};
    // Set before the event, so a listener that asks IsGameStarted gets true.
    SetGameStarted(true);
    OnRaceStarted.Raise();
}

void Krel_GamePlayHandler::SendStartEvent() {
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    if (!analytics) return;
    const auto send = [analytics](std::string_view event) {
        analytics->Send_DesignEvent_FB_GA(event);
    };
    switch (static_cast<ModeEnum>(PrefsManager::currentMode())) {
        case ModeEnum::policePursuit:
            send("GameStarted_Mode_PolicePursuit");
            break;
        case ModeEnum::career:
            send(fmt::format("GameStarted_Mode_Career_{}", PrefsManager::currentFakeCareerLevel()));
            break;
        case ModeEnum::endless:
            send("GameStarted_Mode_Endless");
            break;
        // A stored value outside the three modes sends no event.
        default:
            break;
    }
}

// ---- every frame ----

void Krel_GamePlayHandler::OnFrame() {
    const float dt = engine::Time::DeltaTime();
    // Without a bike controller the speed counts as 0 and the distance stands still.
    const float speedKmh = bikeController ? bikeController->GetSpeedKmh() : 0.0f;
    distanceCovered += speedKmh / divider * dt;
    uiUpdateTimer += dt;
    if (uiUpdateTimer >= uiUpdateInterval) {
        // The remainder is dropped, not carried over, so two updates are never closer together
        // than the interval, and a long frame causes one update instead of several.
        uiUpdateTimer = 0;
        UpdateTexts(speedKmh);
    }
    IncrementDifficulty();
}

void Krel_GamePlayHandler::UpdateTexts(float speedKmh) {
    // One reused buffer with room for both texts: no allocation in steady play.
    if (distanceCoveredText) {
        sb.clear();
        fmt::format_to(std::back_inserter(sb), "{:.2f} KM", distanceCovered);
        distanceCoveredText->SetText(sb);
    }
    if (digitalSpeedText) {
        sb.clear();
        // With the default rounding mode, halves go to the even number: 82.5 shows as 82 and 83.5
        // as 84.
        fmt::format_to(std::back_inserter(sb), "{}KMH",
                       static_cast<long>(std::nearbyint(speedKmh)));
        digitalSpeedText->SetText(sb);
    }
}

void Krel_GamePlayHandler::IncrementDifficulty() {
    if (runMode == ModeEnum::policePursuit) return;
    // One milestone falls every 0.5 KM. At 1.6 KM the floor of 3.2 gives 3; with 1 already passed
    // n is 2, so this handler's trafficGapDifficulty grows by 0.06 and its spikeChanceAtMax by
    // 0.03.
    currentMilestones = static_cast<int>(std::floor(2 * distanceCovered));
    // While the lowered interval lasts milestonesPassed stays put, so milestones reached during it
    // are not lost but counted together on the first frame after it.
    if (currentMilestones <= milestonesPassed || Krel_TrafficPooling::IsLoweredDifficultyInterval())
        return;
    const int n = currentMilestones - milestonesPassed;
    trafficGapDifficulty += 0.03f * static_cast<float>(n);
    spikeChanceAtMax += 0.015f * static_cast<float>(n);
    milestonesPassed = currentMilestones;
    newMilestones = n;
    if (trafficPooling) {
        trafficPooling->trafficGapDifficulty += trafficGapDifficulty;
        trafficPooling->spikeChanceAtMax += spikeChanceAtMax;
    }
}

// ---- the run's end ----

void Krel_GamePlayHandler::CrashedPlayer(Krel_PlayerHandler& player,
                                         const std::array<int, 4>& scores) {
    // Cleared before the event, so listeners to OnPlayerDied already see the run as stopped. Each
    // call starts its own finish routine, so callers should report a crash once.
    SetGameStarted(false);
    OnPlayerDied.Raise(player, scores);
    StartRoutine(FinishRaceDelayed(finishDelay));
}

engine::Routine Krel_GamePlayHandler::FinishRaceDelayed(float delayTime) {
    // Counts real seconds, so a slowed or stopped time scale does not hold back the end of the
    // run.
    co_await engine::WaitRealSeconds{delayTime};
    FinishRace();
}

void Krel_GamePlayHandler::FinishRace() {
    if (!playerHandler) {
        Log::Warning("core",
                     "Krel_GamePlayHandler has no rider scoring component; no score is stored.");
        return;
    }
    // The fraction is cut off, not rounded: 1234.9 becomes 1234.
    const int score = static_cast<int>(std::trunc(playerHandler->score));
    engine::Prefs::SetInt(trafficModeType == TrafficType::TwoWay
                              ? GameConstants::bestScoreTwoWayKey
                              : GameConstants::bestScoreOneWayKey,
                          score);
}

// The reload brings a new handler with its own distance and milestones. The static cache outlives
// the scene, but its reference to the destroyed handler reads as empty, so Instance finds the new
// one.
void Krel_GamePlayHandler::RestartGame() {
    GetWorld().Scenes().ReloadActiveScene();
}

// A toggle: the first call pauses and the next resumes. Only the flag changes here, so stopping
// time or sound is up to the listeners of the two events.
void Krel_GamePlayHandler::Paused() {
    paused = !paused;
    if (paused)
        OnPaused.Raise();
    else
        OnResumed.Raise();
}

}  // namespace game
