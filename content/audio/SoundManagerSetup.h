#pragma once
// The sound manager object every scene carries: the manager with its seven sources on child
// objects and every clip assigned from the synthesized set.

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {
class SoundManager;
}

namespace content {

class SoundManagerSetup {
public:
    /// Builds a root object "SoundManager" in the world and returns its manager.
    static game::SoundManager& Build(engine::World& world);
    /// Gives the gameplay scene's manager the soundtracks the tuning record names, so the flow
    /// controller can make one at its creation.
    static void AddGameplaySoundtracks(game::SoundManager& m);
};

}  // namespace content
