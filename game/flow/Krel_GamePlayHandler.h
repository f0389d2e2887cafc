#pragma once
// The controller of one run (one visit to the gameplay scene). It prepares the scene, draws the
// run's traffic type, spawns the selected bike at the spawn point, starts the race 4 s of game time
// after the first frame, measures the distance, keeps the distance and speed texts current, raises
// the traffic difficulty every half kilometre and stores the run's score at its end.
//
// Sections: run state and events; authored references; running state; lifecycle; the run's
// end; internals.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "game/core/GameState.h"
#include "game/core/ModeEnum.h"
#include "game/core/TrafficType.h"
#include "game/core/Weather.h"

namespace engine {
class AudioSource;
class Camera;
class Text;
}  // namespace engine

namespace game {

class BikeController;
class CameraCrashEffect;
class CameraShaker;
class Krel_PlayerHandler;
class Krel_TrafficPooling;
class PlayerBikeProperties;

class Krel_GamePlayHandler : public engine::Component {
  public:
    /// The run state, process-wide: the bike and the cameras consult it every frame.
    inline static engine::StaticValue<GameState> gameState{GameState::Running};

    inline static engine::Event<> OnCountDownStarted;
    inline static engine::Event<> OnRaceStarted;
    inline static engine::Event<Krel_PlayerHandler&> OnPlayerSpawned;
    inline static engine::Event<Krel_PlayerHandler&, const std::array<int, 4>&> OnPlayerDied;
    inline static engine::Event<> OnPaused;
    inline static engine::Event<> OnResumed;

    /// Game time from the first frame to the race start, s.
    static constexpr float raceStartDelay = 4.0f;
    /// Real time from the end of the run to storing its score, s.
    static constexpr float finishDelay = 1.0f;
    /// How often the two texts are refreshed, s.
    static constexpr float uiUpdateInterval = 0.1f;

    /// The cached controller, or the first one in the loaded scene (then cached).
    static Krel_GamePlayHandler* Instance();

    // ---- the run as traffic and scoring read it; each default holds without a controller ----
    /// The race is on (false).
    static bool IsGameStarted();
    /// The run's traffic type (OneWay).
    static TrafficType CurrentTrafficType();
    /// Every weather but day is dark: traffic switches its head lights on (false).
    static bool IsDarkWeather();
    /// The stored mode as the run began (endless).
    static ModeEnum CurrentRunMode();
    /// The spawned bike's root object (nullptr).
    static engine::SceneObject* Rider();
    /// The spawned bike's controller, whose speeds traffic drives by (nullptr).
    static const BikeController* RiderBike();

    // ---- authored ----
    engine::Ref<engine::SceneObject> spawnLocation;    ///< the bike is placed here
    engine::Ref<CameraCrashEffect> cameraCrashEffect;  ///< played and reset by the bike
    engine::Ref<CameraShaker> cameraShaker;            ///< driven and stopped by the bike
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Text> distanceCoveredText;
    engine::Ref<engine::Text> digitalSpeedText;
    float divider = 3600;  ///< km/h x s / divider = km

    // ---- running ----
    Weather weather = Weather::day;
    TrafficType trafficModeType = TrafficType::OneWay;
    engine::Ref<Krel_TrafficPooling> trafficPooling;
    bool gameStarted = false;
    engine::Ref<engine::SceneObject> playerGameobject;
    engine::Ref<BikeController> bikeController;
    engine::Ref<PlayerBikeProperties> playerBikeProperties;
    engine::Ref<Krel_PlayerHandler> playerHandler;
    bool paused = false;
    engine::Ref<engine::AudioSource> gameplaySoundtrack;
    float distanceCovered = 0;  ///< km
    std::string sb;             ///< reused for both texts
    float uiUpdateTimer = 0;    ///< s
    int currentMilestones = 0;
    int milestonesPassed = 0;
    int newMilestones = 0;
    float trafficGapDifficulty = 0;
    float spikeChanceAtMax = 0;

    // ---- lifecycle ----
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    // ---- the run's end and the gameplay buttons ----
    /// Scoring reports the end of the run with its payouts.
    void CrashedPlayer(Krel_PlayerHandler& player, const std::array<int, 4>& scores);
    /// Waits `delayTime` s of real time, then FinishRace.
    engine::Routine FinishRaceDelayed(float delayTime);
    /// Stores the run's score under the traffic type's key (truncated, not flushed).
    void FinishRace();
    void RestartGame();
    /// Toggles `paused` and raises OnPaused or OnResumed; changes nothing else.
    void Paused();
    void SetGameStarted(bool value) { gameStarted = value; }
    void SetWeather(Weather value) { weather = value; }

    /// Applies the milestones passed so far (the pool's difficulty rises every 0.5 km).
    void IncrementDifficulty();

  private:
    // The stored mode as the run began; the difficulty ramp reads it every frame.
    ModeEnum runMode = ModeEnum::policePursuit;

    void CreateSoundtrack();
    bool SpawnPlayer();
    engine::Routine RaceStart();
    void SendStartEvent();
    void UpdateTexts(float speedKmh);
};

}  // namespace game
