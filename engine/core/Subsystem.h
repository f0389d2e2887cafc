#pragma once
// A part of the engine that the world drives at fixed points of the frame (physics, input,
// tweens, audio, drawing). Each hook is empty by default; subsystems run in the order added.

namespace engine {

class World;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// Inside each physics step, after the components' physics-step callbacks: step the
    /// simulation and deliver contacts. `dt` is the step length.
    virtual void OnPhysicsStep(World& /*world*/, float /*dt*/) {}
    /// Once per frame, after the physics steps, before any start-of-life or frame callback.
    virtual void OnInput(World& /*world*/) {}
    /// After task continuations: value animations.
    virtual void OnTweens(World& /*world*/, float /*dt*/, float /*unscaledDt*/) {}
    /// After the after-frame callbacks: sound placement and drawing.
    virtual void OnPresent(World& /*world*/) {}
    /// Before a scene's objects are torn down, and after the new one is built.
    virtual void OnSceneUnloading(World& /*world*/) {}
    virtual void OnSceneLoaded(World& /*world*/, int /*buildIndex*/) {}
};

}  // namespace engine
