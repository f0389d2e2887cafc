#pragma once
// Records a run as a scenario that `lanesplit sim` replays exactly: the seed, the preferences the
// run started from, every frame's real length, and each change of the player's controls, tilt
// and pointer at the real time of the frame that took it in.
//
//   RunRecorder recorder(seed, firstScene);
//   recorder.CapturePrefs();
//   each frame:  recorder.BeforeFrame(world); world.Step(dt); recorder.AfterFrame(dt, input);
//   recorder.WriteTo(path, error);
//
// Controller sticks and triggers have no place in a scenario and are not recorded.

#include "app/Scenario.h"

#include <string>

namespace engine {
class InputSystem;
class World;
}  // namespace engine

namespace app {

class RunRecorder {
public:
    RunRecorder(uint64_t seed, int startScene);

    /// Every stored preference, so the replay starts from the same ones.
    void CapturePrefs();
    void SetStartScene(int buildIndex) { scenario.scene = buildIndex; }
    void BeforeFrame(const engine::World& world);
    /// After the frame's step: compares the input the frame took in with the frame before.
    void AfterFrame(float dt, const engine::InputSystem& input);

    const Scenario& Result() const { return scenario; }
    bool WriteTo(const std::string& path, std::string& error) const;

private:
    struct Sample {
        bool controls[5] = {};
        float tilt = 0;
        float x = 0, y = 0;
        bool pointerDown = false;
    };
    static Sample Read(const engine::InputSystem& input);
    void Emit(ScenarioInput event);

    Scenario scenario;
    Sample last;
    double frameStart = 0;
};

}  // namespace app
