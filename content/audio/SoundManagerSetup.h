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
    /// Builds a root object "SoundManager" in the world and returns its manager; binds the run's
    /// sound calls (BindGameplayHooks) first.
    static game::SoundManager& Build(engine::World& world);
    /// Routes the run's sound calls (engine sound, scraping, crash, horns, ticking, menu music,
    /// the soundtrack made by clip name) to the sound manager alive at the time of the call. A scene binds them before
    /// its flow controller is made, so the soundtrack can be made at its creation.
    static void BindGameplayHooks();
};

}  // namespace content
