#pragma once
// The gameplay scene's registry: how its components find each other. The first registry created
// while no live one is registered becomes Instance; it never unregisters, and a registry of a
// destroyed scene reads as absent. Each entry is read by some part of the run; a part that needs
// another one adds its typed entry here.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class WorldBendController;
}

namespace game {

class EnvironmentManager;
class GameplayCanvasesManager;
class Krel_GamePlayHandler;
class PlayerBikesHolder;
class GameModesManager;
class Krel_TrafficPooling;
class MobileInputHandler;
class Pell_Loading;
class StartingCountdownManager;

class ReferencesManager : public engine::Component {
  public:
    engine::Ref<GameplayCanvasesManager> gameplayCanvasesManager;
    engine::Ref<Krel_GamePlayHandler> gamePlayHandler;
    engine::Ref<engine::WorldBendController> worldBendingController;
    engine::Ref<PlayerBikesHolder> playerBikeHolder;
    engine::Ref<EnvironmentManager> environmentManager;
    engine::Ref<GameModesManager> gameModesManager;
    engine::Ref<Pell_Loading> pell_Loading;
    engine::Ref<Krel_TrafficPooling> trafficPoolingManager;
    engine::Ref<StartingCountdownManager> startingCountdownManager;
    engine::Ref<MobileInputHandler> inputController;

    /// The registered registry, or nullptr when none is live.
    static ReferencesManager* Instance();

    void OnCreate() override;
};

}  // namespace game
