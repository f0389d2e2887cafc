#pragma once
// A scenario: everything a headless run needs to be reproduced exactly. A player's run, a
// balancing question and a bug report are all one of these: a seed and an input timeline.
//
//   { "seed": 1, "fps": 60, "duration": 60, "scene": 2,
//     "prefs": { "currentMode": 2 }, "traffic": true, "autopilot": false,
//     "input": [ { "t": 0.0, "press": "gas" }, { "t": 31.0, "click": "timeoutNoButton" },
//                { "t": 40.0, "tilt": 0.1 } ],
//     "sample_every": 0.1, "services": { } }
//
// A recorded run also carries "frame_steps": the real length of every frame, in order.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

/// The rider's controls a timeline can press and release.
enum class Control { Gas, Brake, Left, Right, Wheelie };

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
    /// Parses a scenario document. Unknown keys and malformed values are errors naming the key;
    /// nothing is silently defaulted except keys that are absent.
    static std::variant<Scenario, ScenarioError> Parse(std::string_view text);
    static std::variant<Scenario, ScenarioError> ParseFile(const std::string& path);
    /// The scenario as a document that Parse reads back to the same scenario.
    static std::string Write(const Scenario& scenario);
};

}  // namespace app
