#include "app/Scenario.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace app {
namespace {

using Json = nlohmann::json;

struct ControlNameEntry {
    Control control;
    std::string_view name;
};
constexpr ControlNameEntry kControls[] = {{Control::Gas, "gas"},
                                          {Control::Brake, "brake"},
                                          {Control::Left, "left"},
                                          {Control::Right, "right"},
                                          {Control::Wheelie, "wheelie"}};

// Reading fails with the first error; each reader names the key it was asked for.
class Reader {
public:
    std::optional<ScenarioError> error;

    bool Fail(const std::string& key, const std::string& message) {
        if (!error) error = ScenarioError{key, message};
        return false;
    }
    static std::string Kind(const Json& v) { return v.type_name(); }

    bool Number(const Json& v, const std::string& key, double& out) {
        if (!v.is_number()) return Fail(key, "expected a number, found " + Kind(v));
        out = v.get<double>();
        return true;
    }
    bool Positive(const Json& v, const std::string& key, double& out) {
        if (!Number(v, key, out)) return false;
        if (!(out > 0)) return Fail(key, fmt::format("must be above 0, found {}", out));
        return true;
    }
    bool Integer(const Json& v, const std::string& key, int& out) {
        if (!v.is_number_integer()) return Fail(key, "expected an integer, found " + Kind(v));
        const int64_t i = v.get<int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) return Fail(key, "is outside the 32-bit integer range");
        out = static_cast<int>(i);
        return true;
    }
    bool Bool(const Json& v, const std::string& key, bool& out) {
        if (!v.is_boolean()) return Fail(key, "expected true or false, found " + Kind(v));
        out = v.get<bool>();
        return true;
    }
};

bool ReadPrefs(Reader& r, const Json& v, std::vector<ScenarioPref>& out) {
    if (!v.is_object()) return r.Fail("prefs", "expected an object of preference values");
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string key = "prefs." + it.key();
        if (it.value().is_number_integer()) {
            int i = 0;
            if (!r.Integer(it.value(), key, i)) return false;
            out.push_back({it.key(), i});
        } else if (it.value().is_number_float()) {
            out.push_back({it.key(), it.value().get<float>()});
        } else {
            return r.Fail(key, "expected an integer or a number, found " + Reader::Kind(it.value()));
        }
    }
    return true;
}

bool ReadControl(Reader& r, const Json& v, const std::string& key, Control& out) {
    if (!v.is_string()) return r.Fail(key, "expected a control name, found " + Reader::Kind(v));
    auto control = ControlFromName(v.get<std::string>());
    if (!control)
        return r.Fail(key, "'" + v.get<std::string>() +
                               "' is not a control (gas, brake, left, right, wheelie)");
    out = *control;
    return true;
}

bool ReadInputEvent(Reader& r, const Json& v, const std::string& at, ScenarioInput& out) {
    if (!v.is_object()) return r.Fail(at, "expected an object with \"t\" and one action");
    if (!v.contains("t")) return r.Fail(at + ".t", "is missing");
    if (!r.Number(v["t"], at + ".t", out.t)) return false;
    if (out.t < 0) return r.Fail(at + ".t", "must not be negative");
    int actions = 0;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string key = at + "." + it.key();
        const Json& value = it.value();
        if (it.key() == "t") continue;
        if (it.key() == "down") {
            if (!r.Bool(value, key, out.down)) return false;
            continue;
        }
        ++actions;
        if (it.key() == "press" || it.key() == "release") {
            out.kind = it.key() == "press" ? ScenarioInput::Kind::Press : ScenarioInput::Kind::Release;
            if (!ReadControl(r, value, key, out.control)) return false;
        } else if (it.key() == "click") {
            out.kind = ScenarioInput::Kind::Click;
            if (!value.is_string() || value.get<std::string>().empty())
                return r.Fail(key, "expected the name of a button's object");
            out.objectName = value.get<std::string>();
        } else if (it.key() == "tilt") {
            out.kind = ScenarioInput::Kind::Tilt;
            double tilt = 0;
            if (!r.Number(value, key, tilt)) return false;
            out.tilt = static_cast<float>(tilt);
        } else if (it.key() == "pointer") {
            out.kind = ScenarioInput::Kind::Pointer;
            if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
                return r.Fail(key, "expected [x, y] in pixels");
            out.x = value[0].get<float>();
            out.y = value[1].get<float>();
        } else {
            return r.Fail(key, "is not a known input key (t, press, release, click, tilt, pointer, down)");
        }
    }
    if (actions != 1) return r.Fail(at, "needs exactly one of press, release, click, tilt, pointer");
    if (v.contains("down") && out.kind != ScenarioInput::Kind::Pointer)
        return r.Fail(at + ".down", "belongs to a pointer event only");
    return true;
}

bool ReadInput(Reader& r, const Json& v, std::vector<ScenarioInput>& out) {
    if (!v.is_array()) return r.Fail("input", "expected an array of timed inputs");
    for (size_t i = 0; i < v.size(); ++i) {
        ScenarioInput event;
        if (!ReadInputEvent(r, v[i], fmt::format("input[{}]", i), event)) return false;
        out.push_back(event);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const ScenarioInput& a, const ScenarioInput& b) { return a.t < b.t; });
    return true;
}

bool ReadFrameSteps(Reader& r, const Json& v, std::vector<float>& out) {
    if (!v.is_array()) return r.Fail("frame_steps", "expected an array of frame lengths in seconds");
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        double step = 0;
        if (!r.Positive(v[i], fmt::format("frame_steps[{}]", i), step)) return false;
        out.push_back(static_cast<float>(step));
    }
    return true;
}

bool ReadKey(Reader& r, const std::string& key, const Json& value, Scenario& s) {
    double d = 0;
    if (key == "seed") {
        if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<int64_t>() >= 0))
            return r.Fail(key, "expected a non-negative integer, found " + Reader::Kind(value));
        s.seed = value.get<uint64_t>();
    } else if (key == "fps") {
        if (!r.Positive(value, key, s.fps)) return false;
        if (s.fps > 1000) return r.Fail(key, "must be at most 1000");
    } else if (key == "duration") {
        if (!r.Number(value, key, s.duration)) return false;
        if (s.duration < 0) return r.Fail(key, "must not be negative");
    } else if (key == "scene") {
        return r.Integer(value, key, s.scene);
    } else if (key == "prefs") {
        return ReadPrefs(r, value, s.prefs);
    } else if (key == "traffic") {
        return r.Bool(value, key, s.traffic);
    } else if (key == "autopilot") {
        return r.Bool(value, key, s.autopilot);
    } else if (key == "input") {
        return ReadInput(r, value, s.input);
    } else if (key == "sample_every") {
        if (!r.Positive(value, key, d)) return false;
        s.sampleEvery = d;
    } else if (key == "services") {
        if (!value.is_object()) return r.Fail(key, "expected an object of service settings");
        s.servicesJson = value.dump();
    } else if (key == "frame_steps") {
        return ReadFrameSteps(r, value, s.frameSteps);
    } else {
        return r.Fail(key, "is not a scenario key (seed, fps, duration, scene, prefs, traffic, "
                           "autopilot, input, sample_every, services, frame_steps)");
    }
    return true;
}

}  // namespace

std::optional<Control> ControlFromName(std::string_view name) {
    for (const auto& entry : kControls)
        if (entry.name == name) return entry.control;
    return std::nullopt;
}

std::string_view ControlName(Control control) {
    for (const auto& entry : kControls)
        if (entry.control == control) return entry.name;
    return "?";
}

std::string ScenarioError::ToString() const { return key.empty() ? message : key + ": " + message; }

std::variant<Scenario, ScenarioError> ScenarioParser::Parse(std::string_view text) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return ScenarioError{"", "the scenario is not valid JSON"};
    if (!doc.is_object()) return ScenarioError{"", "the scenario must be a JSON object"};
    Scenario scenario;
    Reader reader;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!ReadKey(reader, it.key(), it.value(), scenario)) return *reader.error;
    return scenario;
}

std::variant<Scenario, ScenarioError> ScenarioParser::ParseFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return ScenarioError{"", "cannot read the scenario file '" + path + "'"};
    std::stringstream text;
    text << file.rdbuf();
    auto result = Parse(text.str());
    if (auto* error = std::get_if<ScenarioError>(&result))
        error->message = error->message + " (in '" + path + "')";
    return result;
}

std::string ScenarioParser::Write(const Scenario& s) {
    nlohmann::ordered_json doc;
    doc["seed"] = s.seed;
    doc["fps"] = s.fps;
    doc["duration"] = s.duration;
    doc["scene"] = s.scene;
    doc["prefs"] = nlohmann::ordered_json::object();
    for (const auto& pref : s.prefs)
        std::visit([&](auto value) { doc["prefs"][pref.key] = value; }, pref.value);
    doc["traffic"] = s.traffic;
    doc["autopilot"] = s.autopilot;
    doc["input"] = nlohmann::ordered_json::array();
    for (const auto& in : s.input) {
        nlohmann::ordered_json e;
        e["t"] = in.t;
        switch (in.kind) {
            case ScenarioInput::Kind::Press: e["press"] = ControlName(in.control); break;
            case ScenarioInput::Kind::Release: e["release"] = ControlName(in.control); break;
            case ScenarioInput::Kind::Click: e["click"] = in.objectName; break;
            case ScenarioInput::Kind::Tilt: e["tilt"] = in.tilt; break;
            case ScenarioInput::Kind::Pointer:
                e["pointer"] = {in.x, in.y};
                e["down"] = in.down;
                break;
        }
        doc["input"].push_back(e);
    }
    doc["sample_every"] = s.sampleEvery;
    doc["services"] = nlohmann::ordered_json::parse(s.servicesJson);
    if (!s.frameSteps.empty()) doc["frame_steps"] = s.frameSteps;
    return doc.dump(1) + "\n";
}

}  // namespace app
