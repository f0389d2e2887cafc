#pragma once
// The gameplay scene (build index 2), built as a list of named steps. Each step adds one part of
// the scene and wires it into the registry; a part that arrives later (traffic, road, weather,
// cameras, sound, modes, panels) adds its own step function and one line in Build.

#include <functional>

#include "engine/core/Ref.h"

namespace engine {
class World;
class SceneObject;
class Canvas;
}  // namespace engine

namespace game {
class ReferencesManager;
class Krel_GamePlayHandler;
class GameModesManager;
}  // namespace game

namespace content {

/// What the steps share: the objects later steps hang their parts on.
struct GameplaySceneParts {
    engine::World* world = nullptr;
    game::ReferencesManager* registry = nullptr;
    game::Krel_GamePlayHandler* handler = nullptr;
    game::GameModesManager* modes = nullptr;
    engine::SceneObject* spawnPoint = nullptr;
    engine::Canvas* hud = nullptr;
};

class GameplayScene {
  public:
    static constexpr int buildIndex = 2;

    /// The scene builder registered under build index 2.
    static void Build(engine::World& world);
    /// The same, then `addMore` with the parts (tests and tools add their own objects there:
    /// while the scene is being built its objects cannot be found through the world yet).
    static void Build(engine::World& world,
                      const std::function<void(GameplaySceneParts&)>& addMore);

    /// Logs an error naming the object and the part for every part the run needs that the
    /// built scene lacks (the traffic pool only when traffic is on); true when none is missing.
    /// Build runs it on the shipped scene before `addMore`.
    static bool CheckParts(const GameplaySceneParts& scene);

    // ---- steps, in the order Build runs them ----
    /// The sound manager with its sources, clips and soundtracks; first, so the flow controller
    /// finds it when it makes the run's soundtrack at its creation.
    static void AddSound(GameplaySceneParts& scene);
    /// The registry and the flow controller (created first: the others register in it).
    static void AddFlow(GameplaySceneParts& scene);
    /// The spawn point at the start of the road, z = 0.
    static void AddSpawnPoint(GameplaySceneParts& scene);
    /// The bike templates from the catalog.
    static void AddBikes(GameplaySceneParts& scene);
    /// The rider's input, steering from the keyboard and controllers, and their wheelie keys.
    static void AddInput(GameplaySceneParts& scene);
    /// The mode manager and the three (inactive) objects the mode controllers live on.
    static void AddModes(GameplaySceneParts& scene);
    /// The gameplay screen: distance and speed texts and the canvases manager.
    static void AddHud(GameplaySceneParts& scene);
};

}  // namespace content
