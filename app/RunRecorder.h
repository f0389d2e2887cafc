#pragma once
// Records a run as a scenario that `lanesplit sim` replays exactly: the seed, the preferences the
// run started from, every frame's real length, and each change of the player's controls, tilt
// and pointer at the real time of the frame that took it in.
//
//   RunRecorder recorder(file, seed, firstScene);
//   recorder.CapturePrefs();
//   each frame:  recorder.BeforeFrame(world); world.Step(dt); recorder.AfterFrame(dt, input);
//
// The recording is written as the run goes, one line per frame flushed when the frame ends
// (ScenarioParser's recording form), so a run that is killed leaves a recording up to its last
// frame and a long run holds nothing of it in memory.
//
// Controller sticks and triggers have no place in a scenario and are not recorded.

#include <cstdint>
#include <ostream>
#include <string>

#include "app/Scenario.h"

namespace engine {
class InputSystem;
class World;
}  // namespace engine

namespace app {

class RunRecorder {
  public:
    /// Writes to `out`, which must outlive the recorder.
    RunRecorder(std::ostream& out, uint64_t seed, int startScene);

    /// Every stored preference, so the replay starts from the same ones.
    void CapturePrefs();
    void SetStartScene(int buildIndex) { header.scene = buildIndex; }
    void BeforeFrame(const engine::World& world);
    /// After the frame's step: writes the frame and each input that changed since the frame
    /// before, then flushes. The header goes out with the first frame.
    void AfterFrame(float dt, const engine::InputSystem& input);
    /// False once a write failed (a full disk, say): the recording ends at the last frame that
    /// was written.
    bool Ok() const { return static_cast<bool>(out); }
    uint64_t FramesWritten() const { return frames; }

  private:
    struct Sample {
        bool controls[6] = {};
        float tilt = 0;
        float x = 0, y = 0;
        bool pointerDown = false;
    };
    static Sample Read(const engine::InputSystem& input);
    void Emit(ScenarioInput event);

    std::ostream& out;
    Scenario header;  // seed, start scene, preferences
    Sample last;
    double frameStart = 0;
    uint64_t frames = 0;
};

}  // namespace app
