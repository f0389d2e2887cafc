#pragma once
// A scenario: everything a headless run needs to be reproduced exactly. A player's run, a
// balancing question and a bug report are all one of these: a seed and an input timeline.
//
//   { "seed": 1, "fps": 60, "duration": 60, "scene": 2,
//     "prefs": { "currentMode": 2 }, "traffic": true, "autopilot": false, "crash_after": 40,
//     "input": [ { "t": 0.0, "press": "gas" }, { "t": 31.0, "click": "timeoutNoButton" },
//                { "t": 40.0, "tilt": 0.1 } ],
//     "sample_every": 0.1, "services": { } }
//
// A recorded run also carries "frame_steps": the real length of every frame, in order. A
// recording that `--record` writes as the run goes has a form of its own, one line per frame (see
// WriteRecordingHeader); Parse reads both.
//
// What a scenario may ask is bounded (the limits below), so that no file hangs the runner or
// exhausts its memory or stack; a value beyond them is an error naming its key.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

/// The rider's controls a timeline can press and release.
enum class Control { Gas, Brake, Left, Right, Wheelie, View };

std::optional<Control> ControlFromName(std::string_view name);
std::string_view ControlName(Control control);

struct ScenarioInput {
    enum class Kind { Press, Release, Click, Tilt, Pointer };
    double t = 0;  ///< real seconds since the start
    Kind kind = Kind::Press;
    Control control = Control::Gas;  ///< Press, Release
    std::string objectName;          ///< Click
    float tilt = 0;                  ///< Tilt: lateral acceleration in g
    float x = 0, y = 0;              ///< Pointer: screen position, pixels from the bottom left
    bool down = false;               ///< Pointer
};

struct ScenarioPref {
    std::string key;
    std::variant<int, float> value;
};

struct Scenario {
    uint64_t seed = 1;
    double fps = 60;
    double duration = 60;  ///< real seconds
    int scene = 2;
    std::vector<ScenarioPref> prefs;
    bool traffic = true;
    bool autopilot = false;
    /// s of riding after which the autopilot rides into a crash on purpose (the car ahead in
    /// its lane, else the road's edge); below 0: never. Only with `autopilot`.
    double crashAfter = -1;
    std::vector<ScenarioInput> input;  ///< sorted by t, stable
    double sampleEvery = 0.1;
    std::string servicesJson = "{}";  ///< passed on to the simulated outside services
    std::vector<float> frameSteps;    ///< recorded frame lengths; empty: 1/fps each
};

/// What went wrong reading a scenario: the key (a path such as "input[3].press") and why.
struct ScenarioError {
    std::string key;
    std::string message;
    std::string ToString() const;
};

class ScenarioParser {
  public:
    static constexpr size_t kMaxFileBytes = size_t(64) << 20;
    static constexpr double kMinFps = 1, kMaxFps = 1000;
    static constexpr double kMaxDuration = 4 * 3600;  ///< s of real time
    static constexpr size_t kMaxFrames = 1'000'000;   ///< duration × fps, or recorded frames
    static constexpr double kMinFrameStep = 1e-6;     ///< s
    static constexpr double kMaxFrameStep = 60;       ///< s: a recorded frame of a stalled machine
    static constexpr double kMinSampleEvery = 0.001;  ///< s
    static constexpr double kMaxTilt = 100;           ///< g
    static constexpr double kMaxPointer = 100000;     ///< px
    static constexpr int kRecordingVersion = 1;

    /// Parses a scenario document or a recording. Unknown keys and malformed values are errors
    /// naming the key; nothing is silently defaulted except keys that are absent. A syntax error
    /// gives its line and column.
    static std::variant<Scenario, ScenarioError> Parse(std::string_view text);
    /// Reads at most kMaxFileBytes of `path`.
    static std::variant<Scenario, ScenarioError> ParseFile(const std::string& path);
    /// The scenario as a document that Parse reads back to the same scenario.
    static std::string Write(const Scenario& scenario);

    /// A recording's lines, each ending in a line break: the header (seed, start scene and
    /// preferences of `scenario`), a frame of real length `dt`, and an input the frame took in.
    static std::string WriteRecordingHeader(const Scenario& scenario);
    static std::string WriteRecordingFrame(float dt);
    static std::string WriteRecordingInput(const ScenarioInput& input);
};

}  // namespace app
