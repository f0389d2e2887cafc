#pragma once
// The beam of the rider's headlight: a cone of warm light on the road ahead, tipped a little
// down from the lamp so that it meets the road a few metres in front of the wheel. It hangs under
// the lamp object, so switching the lamp off puts it out; the weather sets its brightness.

namespace engine {
class SceneObject;
class SpotLight;
}  // namespace engine

namespace content {

class HeadlightBeam {
  public:
    static constexpr float range = 42;       ///< m
    static constexpr float spotAngle = 56;   ///< degrees across
    static constexpr float innerAngle = 30;  ///< degrees across, full bright
    static constexpr float tilt = 6;         ///< degrees down from the lamp's forward axis

    /// Adds the beam under `lamp`, dark (intensity 0) until the weather lights it.
    static engine::SpotLight& Add(engine::SceneObject& lamp);
};

}  // namespace content
