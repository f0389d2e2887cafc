/*
 * Turns scenario text into a Scenario and back, in two forms: a single JSON document, or a
 * recording with one JSON object per line. Parse picks the form from the first line, and both
 * forms share the readers for keys and input events, so the same rules hold in each. A reader
 * returns false at the first problem and leaves the reason in the Reader passed down to it, which
 * the parser then returns in place of the scenario. The writers repeat the key names the readers
 * expect, so a renamed key has to change on both sides.
 */
#include "app/Scenario.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/storage/JsonText.h"

namespace app {
namespace {

using Json = nlohmann::json;

struct ControlNameEntry {
    Control control;
    std::string_view name;
};
// Serves both directions, name to control and control to name. The error text in ReadControl lists
// the names by hand and must follow any change here.
constexpr ControlNameEntry kControls[] = {{Control::Gas, "gas"},
                                          {Control::Brake, "brake"},
                                          {Control::Left, "left"},
                                          {Control::Right, "right"},
                                          {Control::Wheelie, "wheelie"},
                                          {Control::View, "view"}};

// Reading fails with the first error; each reader names the key it was asked for.
class Reader {
  public:
    // Set whenever a reader has returned false. The parsers rely on this when they dereference it
    // without a check.
    std::optional<ScenarioError> error;

    // Always returns false, so a reader can report and leave in one statement. A later error does
    // not replace the first.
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
    /// A number in [lo, hi].
    bool Within(const Json& v, const std::string& key, double lo, double hi, double& out) {
        if (!Number(v, key, out)) return false;
        // Written as a negation so that a NaN, which fails both comparisons, is refused as well.
        if (!(out >= lo && out <= hi))
            return Fail(key, fmt::format("must be between {} and {}, found {}", lo, hi, out));
        return true;
    }
    bool Integer(const Json& v, const std::string& key, int& out) {
        // The JSON type decides, not the value: 3.0 is held as a float and is refused, while 3
        // passes.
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
        // The way a number is written decides the type of the preference: 1 becomes an int and 1.0
        // a float. The stored type matters to whoever reads the preference back, so the two are
        // not merged.
        if (it.value().is_number_integer()) {
            int i = 0;
            if (!r.Integer(it.value(), key, i)) return false;
            out.push_back({it.key(), i});
        } else if (it.value().is_number_float()) {
            double d = 0;
            // Bounded by the float range so that the narrowing below cannot overflow.
            if (!r.Within(it.value(), key, -FLT_MAX, FLT_MAX, d)) return false;
            out.push_back({it.key(), static_cast<float>(d)});
        } else {
            return r.Fail(key,
                          "expected an integer or a number, found " + Reader::Kind(it.value()));
        }
    }
    return true;
}

bool ReadControl(Reader& r, const Json& v, const std::string& key, Control& out) {
    if (!v.is_string()) return r.Fail(key, "expected a control name, found " + Reader::Kind(v));
    auto control = ControlFromName(v.get<std::string>());
    if (!control)
        return r.Fail(key, "'" + v.get<std::string>() +
                               "' is not a control (gas, brake, left, right, wheelie, view)");
    out = *control;
    return true;
}

// Reads one timeline entry: a time, exactly one action and, for a pointer, an optional "down".
// `at` is the entry's place in the text, such as input[2], and prefixes the key in every error.
bool ReadInputEvent(Reader& r, const Json& v, const std::string& at, ScenarioInput& out) {
    if (!v.is_object()) return r.Fail(at, "expected an object with \"t\" and one action");
    if (!v.contains("t")) return r.Fail(at + ".t", "is missing");
    if (!r.Number(v["t"], at + ".t", out.t)) return false;
    if (out.t < 0) return r.Fail(at + ".t", "must not be negative");
    // Counts the action keys, since the loop would otherwise let the last one win. {"t": 1,
    // "press": "gas", "tilt": 0} counts 2 and {"t": 1} counts 0; both are refused.
    int actions = 0;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string key = at + "." + it.key();
        const Json& value = it.value();
        if (it.key() == "t") continue;
        // Not an action by itself, so it is stored without being counted. Whether it belongs here
        // is settled after the loop.
        if (it.key() == "down") {
            if (!r.Bool(value, key, out.down)) return false;
            continue;
        }
        ++actions;
        if (it.key() == "press" || it.key() == "release") {
            out.kind =
                it.key() == "press" ? ScenarioInput::Kind::Press : ScenarioInput::Kind::Release;
            if (!ReadControl(r, value, key, out.control)) return false;
        } else if (it.key() == "click") {
            out.kind = ScenarioInput::Kind::Click;
            if (!value.is_string() || value.get<std::string>().empty())
                return r.Fail(key, "expected the name of a button's object");
            out.objectName = value.get<std::string>();
        } else if (it.key() == "tilt") {
            out.kind = ScenarioInput::Kind::Tilt;
            double tilt = 0;
            // The range is checked on the double, before the value is narrowed to a float.
            if (!r.Within(value, key, -ScenarioParser::kMaxTilt, ScenarioParser::kMaxTilt, tilt))
                return false;
            out.tilt = static_cast<float>(tilt);
        } else if (it.key() == "pointer") {
            out.kind = ScenarioInput::Kind::Pointer;
            constexpr double kFar = ScenarioParser::kMaxPointer;
            double x = 0, y = 0;
            if (!value.is_array() || value.size() != 2)
                return r.Fail(key, "expected [x, y] in pixels");
            if (!r.Within(value[0], key + "[0]", -kFar, kFar, x) ||
                !r.Within(value[1], key + "[1]", -kFar, kFar, y))
                return false;
            out.x = static_cast<float>(x);
            out.y = static_cast<float>(y);
        } else {
            return r.Fail(
                key, "is not a known input key (t, press, release, click, tilt, pointer, down)");
        }
    }
    if (actions != 1)
        return r.Fail(at, "needs exactly one of press, release, click, tilt, pointer");
    // This has to wait until the loop is over: the JSON library walks an object's keys in
    // alphabetical order, so "down" is met before "pointer" has set the kind.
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
    // Entries may be written in any order. A stable sort keeps those with equal times as written,
    // so a press and a release both at t = 1 are not swapped.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScenarioInput& a, const ScenarioInput& b) { return a.t < b.t; });
    return true;
}

// Frame lengths are kept as floats: one too short for a float would become a frame of 0 s.
bool ReadFrameStep(Reader& r, const Json& v, const std::string& key, std::vector<float>& out) {
    double step = 0;
    if (!r.Within(v, key, ScenarioParser::kMinFrameStep, ScenarioParser::kMaxFrameStep, step))
        return false;
    out.push_back(static_cast<float>(step));
    return true;
}

bool ReadFrameSteps(Reader& r, const Json& v, std::vector<float>& out) {
    if (!v.is_array())
        return r.Fail("frame_steps", "expected an array of frame lengths in seconds");
    // Checked before the reserve below, so an oversized array is refused without allocating room
    // for its frames.
    if (v.size() > ScenarioParser::kMaxFrames)
        return r.Fail("frame_steps", fmt::format("has {} frames; at most {}", v.size(),
                                                 ScenarioParser::kMaxFrames));
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        if (!ReadFrameStep(r, v[i], fmt::format("frame_steps[{}]", i), out)) return false;
    return true;
}

// Reads one top-level key into the scenario, for documents and for recording headers alike. A key
// that is absent leaves the Scenario's default in place, and an unknown one is an error, so a
// misspelt key does not pass unnoticed.
bool ReadKey(Reader& r, const std::string& key, const Json& value, Scenario& s) {
    double d = 0;
    if (key == "seed") {
        // The library may hold an integer as signed or unsigned. Either is taken when it is not
        // negative, so seeds beyond the signed 64-bit range keep their full value.
        if (!value.is_number_unsigned() &&
            !(value.is_number_integer() && value.get<int64_t>() >= 0))
            return r.Fail(key, "expected a non-negative integer, found " + Reader::Kind(value));
        s.seed = value.get<uint64_t>();
    } else if (key == "fps") {
        return r.Within(value, key, ScenarioParser::kMinFps, ScenarioParser::kMaxFps, s.fps);
    } else if (key == "duration") {
        return r.Within(value, key, 0, ScenarioParser::kMaxDuration, s.duration);
    } else if (key == "scene") {
        return r.Integer(value, key, s.scene);
    } else if (key == "prefs") {
        return ReadPrefs(r, value, s.prefs);
    } else if (key == "traffic") {
        return r.Bool(value, key, s.traffic);
    } else if (key == "autopilot") {
        return r.Bool(value, key, s.autopilot);
    } else if (key == "crash_after") {
        return r.Within(value, key, 0, ScenarioParser::kMaxDuration, s.crashAfter);
    } else if (key == "input") {
        return ReadInput(r, value, s.input);
    } else if (key == "sample_every") {
        if (!r.Within(value, key, ScenarioParser::kMinSampleEvery, ScenarioParser::kMaxDuration, d))
            return false;
        s.sampleEvery = d;
    } else if (key == "services") {
        if (!value.is_object()) return r.Fail(key, "expected an object of service settings");
        // Only the outer type is checked here. The settings are kept as JSON text, which Write
        // parses again.
        s.servicesJson = value.dump();
    } else if (key == "frame_steps") {
        return ReadFrameSteps(r, value, s.frameSteps);
    } else {
        return r.Fail(key,
                      "is not a scenario key (seed, fps, duration, scene, prefs, traffic, "
                      "autopilot, crash_after, input, sample_every, services, frame_steps)");
    }
    return true;
}

// A run of `duration` at `fps` is that many frames, each stepped in turn.
bool CheckFrameCount(Reader& r, const Scenario& s) {
    if (!s.frameSteps.empty()) return true;  // counted as they were read
    // A partial frame counts as a whole one: 1.01 s at 60 fps is 60.6, so 61 frames. The count
    // stays a double for the comparison, so a large product is not cast to an integer first.
    const double frames = std::ceil(s.duration * s.fps);
    if (frames <= static_cast<double>(ScenarioParser::kMaxFrames)) return true;
    return r.Fail("duration", fmt::format("asks for {} frames at {} fps; a run has at most {}",
                                          frames, s.fps, ScenarioParser::kMaxFrames));
}

// Only the autopilot can be told to crash: a timeline rides as it was written.
bool CheckCrashAfter(Reader& r, const Scenario& s) {
    // A negative value means that no crash was asked for: ReadKey accepts nothing below 0, and
    // Write leaves the key out in that case.
    if (s.crashAfter < 0 || s.autopilot) return true;
    return r.Fail("crash_after", "asks the autopilot to crash, but \"autopilot\" is not true");
}

// When the JSON reader names a key, its message is reported under that key. Otherwise the key
// stays empty and ToString prints the message alone.
ScenarioError NotJson(const engine::JsonText::Error& e) {
    if (!e.key.empty()) return ScenarioError{e.key, e.message};
    return ScenarioError{"", "the scenario is not valid JSON: " + e.message};
}

// Reads at most kMaxFileBytes: a device such as /dev/zero, or a huge file, is refused rather than
// read until memory runs out.
bool ReadBounded(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    // With the error code overload a missing path does not throw; it just counts as no folder, and
    // the open below reports it.
    if (std::filesystem::is_directory(path, ec)) {
        error = "'" + path + "' is a folder, not a scenario file";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the scenario file '" + path + "'";
        return false;
    }
    constexpr size_t kChunk = 1 << 16;
    char chunk[kChunk];
    // The last read usually comes up short and fails, yet still delivers bytes, hence the test of
    // gcount. A file of 70000 bytes arrives as 65536 and then 4464; the read after that delivers
    // none and ends the loop.
    while (file.read(chunk, kChunk) || file.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(file.gcount()));
        // Checked after every chunk, so the text never grows more than one chunk past the limit.
        if (text.size() > ScenarioParser::kMaxFileBytes) {
            error = fmt::format("the scenario file '{}' is larger than {} MiB", path,
                                ScenarioParser::kMaxFileBytes >> 20);
            return false;
        }
    }
    // Reaching the end also leaves the stream in a failed state; only bad() tells a real read
    // error from that.
    if (file.bad()) {
        error = "reading the scenario file '" + path + "' failed";
        return false;
    }
    return true;
}

// ---- recordings ----
// A recording is written as the run goes: a header line (the seed, the start scene, the
// preferences), then for every frame a line {"dt": s} followed by the inputs that frame took in,
// each a timeline entry of its own line. A last line without its line break was being written
// when the game stopped; it is left out, so a killed game leaves a recording up to its last frame.

bool IsRecording(std::string_view text) {
    // Without a line break, find gives npos and the whole text is taken as the first line.
    const std::string_view first = text.substr(0, text.find('\n'));
    // A cheap test before any parsing. It needs "recording" to be the very first key with no space
    // before it, which is how WriteRecordingHeader writes it.
    if (!first.starts_with("{\"recording\"")) return false;
    Json header;
    engine::JsonText::Error ignored;
    return engine::JsonText::Parse(first, header, ignored) && header.is_object() &&
           header.contains("recording");
}

// Accepts the keys of a scenario document apart from the two that the frame lines supply, plus the
// version. The version must match exactly, since no other is converted.
bool ReadRecordingHeader(Reader& r, const Json& v, Scenario& s) {
    if (!v.is_object()) return r.Fail("line 1", "expected the recording's header object");
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.key() == "recording") {
            if (it.value() != ScenarioParser::kRecordingVersion)
                return r.Fail("recording",
                              fmt::format("is version {}; this game reads version {}",
                                          it.value().dump(), ScenarioParser::kRecordingVersion));
        } else if (it.key() == "input" || it.key() == "frame_steps") {
            return r.Fail(it.key(), "belongs to the frame lines of a recording, not its header");
        } else if (!ReadKey(r, it.key(), it.value(), s)) {
            return false;
        }
    }
    return true;
}

bool ReadRecordingLine(Reader& r, const Json& v, const std::string& at, Scenario& s) {
    if (!v.is_object()) return r.Fail(at, "expected a frame {\"dt\": s} or a timed input");
    // The presence of "dt" alone tells a frame line from an input line.
    if (!v.contains("dt")) {
        ScenarioInput event;
        if (!ReadInputEvent(r, v, at, event)) return false;
        s.input.push_back(event);
        return true;
    }
    if (v.size() != 1) return r.Fail(at, "a frame line holds \"dt\" alone");
    if (s.frameSteps.size() >= ScenarioParser::kMaxFrames)
        return r.Fail(at,
                      fmt::format("a recording has at most {} frames", ScenarioParser::kMaxFrames));
    if (!ReadFrameStep(r, v["dt"], at + ".dt", s.frameSteps)) return false;
    // Adds the length as stored, after rounding to float, so the duration matches the steps that
    // will be played.
    s.duration += s.frameSteps.back();
    return true;
}

std::variant<Scenario, ScenarioError> ParseRecording(std::string_view text) {
    Scenario s;
    // Cleared because the frame lines add to it; a default duration would otherwise be counted on
    // top of the recorded frames.
    s.duration = 0;
    Reader r;
    size_t lineNumber = 0;
    // Each pass needs a line break to find its end, so for "A\nB\nC" the lines A and B are read
    // and C is not. An empty line in the middle is parsed like the others.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string_view::npos;
         start = end + 1) {
        const std::string at = fmt::format("line {}", ++lineNumber);
        Json line;
        engine::JsonText::Error syntax;
        if (!engine::JsonText::Parse(text.substr(start, end - start), line, syntax))
            return ScenarioError{at, "not valid JSON: " + syntax.message};
        if (!(lineNumber == 1 ? ReadRecordingHeader(r, line, s)
                              : ReadRecordingLine(r, line, at, s)))
            return *r.error;
    }
    // Reached when the header is complete JSON but lacks its line break: IsRecording accepts such
    // text, yet the loop finds no finished line in it.
    if (lineNumber == 0)
        return ScenarioError{"line 1", "the recording's header line is not complete"};
    // The same ordering rule as for a document's input, needed when the lines are not already in
    // time order.
    std::stable_sort(s.input.begin(), s.input.end(),
                     [](const ScenarioInput& a, const ScenarioInput& b) { return a.t < b.t; });
    return s;
}

}  // namespace

// The match is exact, so "Gas" is not found. The caller decides how to report an empty result.
std::optional<Control> ControlFromName(std::string_view name) {
    for (const auto& entry : kControls)
        if (entry.name == name) return entry.control;
    return std::nullopt;
}

std::string_view ControlName(Control control) {
    for (const auto& entry : kControls)
        if (entry.control == control) return entry.name;
    // A control missing from the table gets a text that ControlFromName does not read back.
    return "?";
}

std::string ScenarioError::ToString() const {
    return key.empty() ? message : key + ": " + message;
}

std::variant<Scenario, ScenarioError> ScenarioParser::Parse(std::string_view text) {
    if (IsRecording(text)) return ParseRecording(text);
    Json doc;
    engine::JsonText::Error syntax;
    if (!engine::JsonText::Parse(text, doc, syntax)) return NotJson(syntax);
    if (!doc.is_object()) return ScenarioError{"", "the scenario must be a JSON object"};
    Scenario scenario;
    Reader reader;
    // Keys are handled one at a time without regard to each other. Rules that span several keys
    // have to wait until all have been read.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!ReadKey(reader, it.key(), it.value(), scenario)) return *reader.error;
    // These checks combine keys, duration with fps and crash_after with autopilot, so they need
    // the final values whichever order the keys came in.
    if (!CheckFrameCount(reader, scenario) || !CheckCrashAfter(reader, scenario))
        return *reader.error;
    return scenario;
}

std::variant<Scenario, ScenarioError> ScenarioParser::ParseFile(const std::string& path) {
    std::string text, error;
    if (!ReadBounded(path, text, error)) return ScenarioError{"", error};
    auto result = Parse(text);
    // Parse does not know the path, so it is added here. The errors from ReadBounded already name
    // it and return earlier.
    if (auto* e = std::get_if<ScenarioError>(&result))
        e->message = e->message + " (in '" + path + "')";
    return result;
}

namespace {

// The counterpart of ReadInputEvent: one action per entry, and "down" only with a pointer, because
// the reader refuses it elsewhere. The ordered JSON type keeps "t" in front.
nlohmann::ordered_json InputJson(const ScenarioInput& in) {
    nlohmann::ordered_json e;
    e["t"] = in.t;
    switch (in.kind) {
        case ScenarioInput::Kind::Press:
            e["press"] = ControlName(in.control);
            break;
        case ScenarioInput::Kind::Release:
            e["release"] = ControlName(in.control);
            break;
        case ScenarioInput::Kind::Click:
            e["click"] = in.objectName;
            break;
        case ScenarioInput::Kind::Tilt:
            e["tilt"] = in.tilt;
            break;
        case ScenarioInput::Kind::Pointer:
            // Two numbers in braces become a JSON array, the [x, y] form the reader expects.
            e["pointer"] = {in.x, in.y};
            e["down"] = in.down;
            break;
    }
    return e;
}

}  // namespace

std::string ScenarioParser::WriteRecordingHeader(const Scenario& s) {
    nlohmann::ordered_json doc;
    // Has to stay the first key, and the object has to be ordered, because IsRecording looks for
    // it at the very start of the text.
    doc["recording"] = kRecordingVersion;
    doc["seed"] = s.seed;
    doc["scene"] = s.scene;
    doc["prefs"] = nlohmann::ordered_json::object();
    // The visit passes on the int or float that is held, so a float of 1 is written as 1.0 and is
    // read back as a float.
    for (const auto& pref : s.prefs)
        std::visit([&](auto value) { doc["prefs"][pref.key] = value; }, pref.value);
    // Dumped without indentation, since the reader treats each line break as the end of a value.
    return doc.dump() + "\n";
}

// Doubled braces are fmt's escape for literal ones, so 0.5 gives {"dt":0.5}. A length of 0.1f is
// written as 0.10000000149011612.
std::string ScenarioParser::WriteRecordingFrame(float dt) {
    // the float's exact value as a double reads back to the same float
    return fmt::format("{{\"dt\":{}}}\n", static_cast<double>(dt));
}

std::string ScenarioParser::WriteRecordingInput(const ScenarioInput& input) {
    return InputJson(input).dump() + "\n";
}

// Writes the document form, with the frames as one array when there are any. Indented output puts
// a line break after the opening brace, so IsRecording does not mistake it for a recording.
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
    if (s.crashAfter >= 0) doc["crash_after"] = s.crashAfter;
    doc["input"] = nlohmann::ordered_json::array();
    for (const auto& in : s.input) doc["input"].push_back(InputJson(in));
    doc["sample_every"] = s.sampleEvery;
    // Parsed again so the settings are nested as an object and not as a quoted string. The parse
    // throws when the text is not valid JSON, so code that fills servicesJson itself must supply
    // valid text.
    doc["services"] = nlohmann::ordered_json::parse(s.servicesJson);
    // Left out when empty: the run is then counted from duration and fps, as CheckFrameCount does.
    if (!s.frameSteps.empty()) doc["frame_steps"] = s.frameSteps;
    return doc.dump(1) + "\n";
}

}  // namespace app
