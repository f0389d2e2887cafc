/*
 * Follows a scenario from its text to the trace of its run. The parser returns either a Scenario
 * or a ScenarioError that names the offending key, and the runner plays a Scenario into a trace
 * and a summary. A recorder attached to a run writes its frames and inputs as text, which the same
 * parser reads back for a replay. Traces are compared as text, so a single differing digit between
 * two runs fails the test. The command tests go through App with real files in temporary folders,
 * to check what is refused before a run begins.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/RunRecorder.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "app/SimCommand.h"
#include "engine/storage/DataDirLock.h"

namespace app {
namespace {

// One row of the table of refused texts. The name becomes part of the test's name, so it must be
// unique and made of letters and digits. An empty key stands for an error in the text as a whole,
// which belongs to no single key.
struct BadScenario {
    const char* name;
    const char* text;
    const char* key;  // the key the error must name
};

// `services` nested 100,000 deep: walking it would overflow the stack.
const char* DeepServices() {
    // Each round opens one object, so the same number of closing braces follows the innermost 1,
    // and one more closes the outer object. The text is valid JSON and can only be refused for its
    // depth.
    std::string text = R"({"services":)";
    for (int i = 0; i < 100000; ++i) text += R"({"a":)";
    text += "1" + std::string(100000, '}') + "}";
    // The table keeps bare char pointers and the tests run long after it is built, so the text has
    // to live until the program ends.
    static const std::string kept = text;
    return kept.c_str();
}

class ScenarioRejects : public testing::TestWithParam<BadScenario> {};

TEST_P(ScenarioRejects, NamingTheKey) {
    auto result = ScenarioParser::Parse(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<ScenarioError>(result)) << GetParam().text;
    // The error holds the path to the value and not just its last name, so a wrong index fails
    // here too.
    EXPECT_EQ(std::get<ScenarioError>(result).key, GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, ScenarioRejects,
    testing::Values(
        BadScenario{"UnknownKey", R"({"seed":1,"speed":3})", "speed"},
        BadScenario{"SeedNotInteger", R"({"seed":1.5})", "seed"},
        BadScenario{"NegativeSeed", R"({"seed":-1})", "seed"},
        BadScenario{"FpsZero", R"({"fps":0})", "fps"},
        BadScenario{"FpsText", R"({"fps":"60"})", "fps"},
        BadScenario{"DurationNegative", R"({"duration":-2})", "duration"},
        BadScenario{"SceneNotInteger", R"({"scene":"gameplay"})", "scene"},
        BadScenario{"PrefNotNumber", R"({"prefs":{"numOfCoins":"lots"}})", "prefs.numOfCoins"},
        BadScenario{"TrafficNotBool", R"({"traffic":1})", "traffic"},
        BadScenario{"CrashAfterNegative", R"({"autopilot":true,"crash_after":-1})", "crash_after"},
        BadScenario{"CrashAfterWithoutTheAutopilot", R"({"crash_after":30})", "crash_after"},
        BadScenario{"InputNotArray", R"({"input":{"t":0}})", "input"},
        BadScenario{"InputWithoutTime", R"({"input":[{"press":"gas"}]})", "input[0].t"},
        BadScenario{"UnknownControl",
                    R"({"input":[{"t":0,"press":"gas"},{"t":1,"press":"nitro"}]})",
                    "input[1].press"},
        BadScenario{"TwoActions", R"({"input":[{"t":0,"press":"gas","release":"gas"}]})",
                    "input[0]"},
        BadScenario{"UnknownInputKey", R"({"input":[{"t":0,"hold":"gas"}]})", "input[0].hold"},
        BadScenario{"EmptyClick", R"({"input":[{"t":0,"click":""}]})", "input[0].click"},
        BadScenario{"SampleEveryZero", R"({"sample_every":0})", "sample_every"},
        BadScenario{"ServicesNotObject", R"({"services":[]})", "services"},
        BadScenario{"FrameStepZero", R"({"frame_steps":[0.016,0]})", "frame_steps[1]"},
        BadScenario{"NotJson", R"({"seed":)", ""}, BadScenario{"NotObject", R"([1,2])", ""},
        // bounds on what a scenario may ask: none of these may hang, overflow or exhaust the runner
        BadScenario{"FpsVanishing", R"({"fps":1e-300})", "fps"},
        BadScenario{"FpsAboveLimit", R"({"fps":5000})", "fps"},
        BadScenario{"DurationOfYears", R"({"duration":1e9})", "duration"},
        BadScenario{"TooManyFrames", R"({"duration":14000,"fps":1000})", "duration"},
        BadScenario{"ServicesTooDeep", DeepServices(), "services"},
        BadScenario{"PrefBeyondAFloat", R"({"prefs":{"MusicVolume":1e300}})", "prefs.MusicVolume"},
        BadScenario{"TiltBeyondReason", R"({"input":[{"t":0,"tilt":1e300}]})", "input[0].tilt"},
        BadScenario{"PointerFarAway", R"({"input":[{"t":0,"pointer":[1e300,0]}]})",
                    "input[0].pointer[0]"},
        BadScenario{"FrameStepOfAges", R"({"frame_steps":[0.016,1e300]})", "frame_steps[1]"},
        // found by fuzzing: a step above 0 that is 0 as a float
        BadScenario{"FrameStepBelowAFloat", R"({"frame_steps":[1e-300]})", "frame_steps[0]"},
        BadScenario{"RecordingFrameBelowAFloat", "{\"recording\":1}\n{\"dt\":1e-300}\n",
                    "line 2.dt"},
        BadScenario{"SampleEveryVanishing", R"({"sample_every":1e-300})", "sample_every"},
        BadScenario{"NumberBeyondADouble", R"({"seed":1e999})", ""},
        BadScenario{"RecordingOfAnotherVersion", "{\"recording\":2}\n", "recording"},
        BadScenario{"RecordingFrameWithMore", "{\"recording\":1}\n{\"dt\":0.1,\"t\":0}\n",
                    "line 2"},
        BadScenario{"RecordingFrameZero", "{\"recording\":1}\n{\"dt\":0.1}\n{\"dt\":0}\n",
                    "line 3.dt"},
        BadScenario{"RecordingBadInput", "{\"recording\":1}\n{\"t\":0,\"press\":\"nitro\"}\n",
                    "line 2.press"},
        BadScenario{"RecordingBrokenLine", "{\"recording\":1}\n{\"dt\":\n{\"dt\":0.1}\n",
                    "line 2"}),
    [](const testing::TestParamInfo<BadScenario>& info) { return info.param.name; });

TEST(Scenario, ASyntaxErrorGivesItsLineAndColumn) {
    auto result = ScenarioParser::Parse("{\n  \"seed\": 1,\n  \"fps\": }\n");
    ASSERT_TRUE(std::holds_alternative<ScenarioError>(result));
    const std::string said = std::get<ScenarioError>(result).ToString();
    // Columns count from 1: on the third line two spaces, the five characters of "fps" with its
    // quotes, the colon and a space fill columns 1 to 9, so the brace stands in column 10.
    EXPECT_NE(said.find("not valid JSON: line 3, column 10: "), std::string::npos) << said;
    EXPECT_NE(said.find("unexpected '}'"), std::string::npos) << said;
}

TEST(Scenario, FilesThatAreNotScenariosAreRefusedByName) {
    namespace fs = std::filesystem;
    // A path and a part of the message it must lead to; the rest of the message is left open.
    struct Case {
        const char* path;
        const char* says;
    } cases[] = {
        {"/dev/zero",
         "is larger than 64 MiB"},  // endless: read until the limit, not until memory ends
        {"/", "is a folder, not a scenario file"},
        {"/nonexistent/scenario.json", "cannot read the scenario file"},
    };
    for (const Case& c : cases) {
        auto result = ScenarioParser::ParseFile(c.path);
        ASSERT_TRUE(std::holds_alternative<ScenarioError>(result)) << c.path;
        EXPECT_NE(std::get<ScenarioError>(result).ToString().find(c.says), std::string::npos)
            << std::get<ScenarioError>(result).ToString();
    }
}

TEST(SimCommand, ATraceOnTheScenarioFileIsRefusedAndTheScenarioKept) {
    namespace fs = std::filesystem;
    // The process id keeps test programs that run at the same time out of each other's folders.
    const fs::path dir =
        fs::temp_directory_path() / ("lanesplit-sim-paths-" + std::to_string(::getpid()));
    // A run that was stopped midway may have left a folder under the same process id.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path scenario = dir / "s.json";
    const std::string text = R"({"duration": 0.1, "scene": 2})";
    // The temporary stream is destroyed at the end of this statement, which writes and closes the
    // file before the command reads it.
    std::ofstream(scenario) << text;
    fs::create_symlink(scenario, dir / "link.json");
    // Three spellings of one file: its own path, a symbolic link and a path with a dot in it.
    // Comparing the paths as text would catch only the first.
    for (const fs::path& trace : {scenario, dir / "link.json", dir / "." / "s.json"}) {
        std::ostringstream out, err;
        App application(out, err);
        SimCommand::Register(application);
        EXPECT_EQ(application.Run({"sim", scenario.string(), "--trace", trace.string()}),
                  App::kUsageError)
            << trace;
        EXPECT_NE(err.str().find("is the scenario file itself"), std::string::npos) << err.str();
        std::ifstream in(scenario);
        // Opening the trace for writing would empty the scenario, so the refusal must come before
        // that; reading the file back whole proves it did.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text) << trace;
    }
    fs::remove_all(dir);
}

TEST(SimCommand, ARunKeepsOutOfADataFolderTheGameIsPlayingOn) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("lanesplit-sim-lock-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "s.json") << R"({"duration": 0.1, "scene": 2})";
    // Stands in for the running game: the lock is held for as long as this pointer owns it.
    std::unique_ptr<engine::DataDirLock> game;
    std::string detail;
    ASSERT_EQ(engine::DataDirLock::Acquire(dir / "data", game, detail),
              engine::DataDirLock::Outcome::Held);
    std::ostringstream out, err;
    App application(out, err);
    SimCommand::Register(application);
    EXPECT_EQ(
        application.Run({"sim", (dir / "s.json").string(), "--data-dir", (dir / "data").string()}),
        1);
    EXPECT_NE(err.str().find("the game is already running on the data folder"), std::string::npos)
        << err.str();
    // The refusal has to come before the run creates anything in the folder, and the database
    // would be a sign that it came too late.
    EXPECT_FALSE(fs::exists(dir / "data" / "analytics.db"));
    // Lets go of the lock before its folder is deleted.
    game.reset();
    fs::remove_all(dir);
}

TEST(Scenario, ReadsEveryKeyAndSortsTheTimeline) {
    // The inputs are given out of order, at 3, 1, 2 and 2.5 s, and must come back as press, tilt,
    // click, release. The prefs mix a whole number with a fraction, since the type of a pref
    // follows from how its number is written.
    auto result = ScenarioParser::Parse(R"({
        "seed": 7, "fps": 30, "duration": 12.5, "scene": 2,
        "prefs": {"currentMode": 2, "MusicVolume": 0.25},
        "traffic": false, "autopilot": true, "sample_every": 0.5, "services": {"fill": 1},
        "input": [{"t": 3, "release": "gas"}, {"t": 1, "press": "gas"}, {"t": 2, "tilt": -0.2},
                  {"t": 2.5, "click": "timeoutNoButton"}]})");
    ASSERT_TRUE(std::holds_alternative<Scenario>(result));
    const Scenario& s = std::get<Scenario>(result);
    EXPECT_EQ(s.seed, 7u);
    EXPECT_EQ(s.fps, 30);
    EXPECT_FALSE(s.traffic);
    EXPECT_TRUE(s.autopilot);
    ASSERT_EQ(s.prefs.size(), 2u);
    // Looks the prefs up by key, so the test does not depend on the order in which the parser
    // lists them.
    for (const auto& pref : s.prefs) {
        if (pref.key == "currentMode") {
            EXPECT_TRUE(std::holds_alternative<int>(pref.value));
        } else {
            EXPECT_TRUE(std::holds_alternative<float>(pref.value));
        }
    }
    ASSERT_EQ(s.input.size(), 4u);
    EXPECT_EQ(s.input[0].kind, ScenarioInput::Kind::Press);
    EXPECT_EQ(s.input[1].kind, ScenarioInput::Kind::Tilt);
    EXPECT_FLOAT_EQ(s.input[1].tilt, -0.2f);
    EXPECT_EQ(s.input[2].objectName, "timeoutNoButton");
    EXPECT_EQ(s.input[3].kind, ScenarioInput::Kind::Release);
}

TEST(Scenario, WrittenFormReadsBackTheSame) {
    Scenario s;
    s.seed = 42;
    s.prefs.push_back({"numOfCoins", 500});
    ScenarioInput wheelie;
    wheelie.t = 0.5;
    wheelie.control = Control::Wheelie;
    ScenarioInput pointer;
    pointer.t = 1.25;
    pointer.kind = ScenarioInput::Kind::Pointer;
    pointer.x = 10;
    pointer.y = 20;
    pointer.down = true;
    s.input = {wheelie, pointer};
    // These values have no exact binary form, and the vectors are compared below without a
    // tolerance, so the written text must carry enough digits to give back the same floats.
    s.frameSteps = {0.016f, 0.017f, 0.0165f};
    auto back = ScenarioParser::Parse(ScenarioParser::Write(s));
    ASSERT_TRUE(std::holds_alternative<Scenario>(back));
    const Scenario& r = std::get<Scenario>(back);
    // Comparing two written forms cannot reveal a field that the writer leaves out, so some fields
    // are also checked directly on the Scenario that was read.
    EXPECT_EQ(ScenarioParser::Write(r), ScenarioParser::Write(s));
    EXPECT_EQ(r.frameSteps, s.frameSteps);
    EXPECT_EQ(r.input[0].control, Control::Wheelie);
    EXPECT_TRUE(r.input[1].down);
}

// Runs a scenario with a runner of its own and returns the whole trace; the summary is filled for
// the caller. A failed run is reported with EXPECT because ASSERT cannot be used in a function
// that returns a value.
std::string TraceOf(const Scenario& scenario, SimSummary& summary) {
    std::ostringstream trace;
    ScenarioRunner runner(scenario, &trace);
    EXPECT_FALSE(runner.Run(summary).has_value());
    return trace.str();
}

TEST(ScenarioRun, SameScenarioGivesTheSameTraceByteForByte) {
    auto parsed = ScenarioParser::Parse(R"({"seed": 3, "duration": 12, "prefs": {"currentMode": 2},
        "input": [{"t": 0, "press": "gas"}, {"t": 6, "press": "left"}, {"t": 6.4, "release": "left"},
                  {"t": 9, "press": "right"}, {"t": 9.3, "release": "right"}]})");
    ASSERT_TRUE(std::holds_alternative<Scenario>(parsed));
    SimSummary first, second;
    const std::string a = TraceOf(std::get<Scenario>(parsed), first);
    const std::string b = TraceOf(std::get<Scenario>(parsed), second);
    // Only the seed and the inputs may decide a run: a value taken from the clock or from an
    // address would make the two traces differ.
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("\"name\":\"race_started\""), std::string::npos);
    EXPECT_NE(a.find("{\"kind\":\"end\""), std::string::npos);
    // 12 s in 720 frames is 60 frames a second, the rate used when the scenario gives no fps.
    EXPECT_EQ(first.frames, 720u);
    // Makes sure the bike really rode, more than 50 m, as two traces of a standing bike would
    // match as well.
    EXPECT_GT(first.distance, 0.05f);
}

// The held throttle is the control: its crash proves that the road has traffic in the way, without
// which a clean autopilot ride would show nothing.
TEST(ScenarioRun, AutopilotRidesThroughTrafficThatCrashesAHeldThrottle) {
    // the same road twice: full throttle in one line runs into a car within half a minute, the
    // autopilot rides it at speed without a crash
    const std::string road = R"({"seed": 2, "duration": 30, "prefs": {"currentMode": 2}, )";
    auto held = ScenarioParser::Parse(road + R"("input": [{"t": 0, "press": "gas"}]})");
    auto piloted = ScenarioParser::Parse(road + R"("autopilot": true})");
    ASSERT_TRUE(std::holds_alternative<Scenario>(held));
    ASSERT_TRUE(std::holds_alternative<Scenario>(piloted));
    SimSummary heldRun, pilotedRun;
    TraceOf(std::get<Scenario>(held), heldRun);
    const std::string trace = TraceOf(std::get<Scenario>(piloted), pilotedRun);
    EXPECT_EQ(heldRun.crashes, 1);
    EXPECT_NE(trace.find("\"name\":\"race_started\""), std::string::npos);
    EXPECT_EQ(pilotedRun.crashes, 0);
    // 0.4 km in 30 s is an average of about 13 m/s, so an autopilot that avoids crashes by
    // crawling fails.
    EXPECT_GT(pilotedRun.distance, 0.4f);  // km: well above the base pace
}

// The seconds of the first crash event of a trace; -1 when it has none.
double FirstCrashTime(const std::string& trace) {
    // The closing quote is part of the search, so an event whose name merely begins with crash
    // does not match. From the match the search goes back to the start of the line, to read the
    // time of this event and not of another.
    const size_t at = trace.find("\"name\":\"crash\"");
    if (at == std::string::npos) return -1;
    const size_t line = trace.rfind('\n', at) + 1;  // npos + 1: the first line
    // The 4 skips the characters of "t": so that the number begins here; it ends at the next
    // comma, which means the time must not be the last field of its line.
    const size_t t = trace.find("\"t\":", line) + 4;
    return std::stod(trace.substr(t, trace.find(',', t) - t));
}

TEST(ScenarioRun, AnAutopilotToldToCrashCrashesAtTheTimeAskedAndNotBefore) {
    // the autopilot rides these roads without a crash (see above); told to, it goes down
    // within a few seconds of the time, into the car ahead or off the road's edge
    constexpr double kWithin = 6;  // s
    for (const double crashAfter : {12.0, 35.0}) {
        Scenario s;
        s.seed = 2;
        // The end of the run is the upper bound: asked for 12 s the run stops at 18 s, and a crash
        // later than that would leave the count at 0.
        s.duration = crashAfter + kWithin;
        s.prefs.push_back({"currentMode", 2});
        s.autopilot = true;
        s.crashAfter = crashAfter;
        s.sampleEvery = 1;
        SimSummary summary;
        const double crashedAt = FirstCrashTime(TraceOf(s, summary));
        // A trace without a crash gives -1 and fails here as well.
        EXPECT_GE(crashedAt, crashAfter);
        EXPECT_EQ(summary.crashes, 1) << crashAfter;
    }
}

TEST(ScenarioRun, AStartSceneThatDoesNotExistIsAnErrorOnScene) {
    // Built directly and not parsed, so the error can only come from the runner.
    Scenario s;
    s.scene = 9;
    SimSummary summary;
    // No trace is wanted here, and the runner takes a null stream for that.
    ScenarioRunner runner(s, nullptr);
    auto error = runner.Run(summary);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->key, "scene");
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST(Replay, ARecordedRunReplaysToTheSameTrace) {
    // a run with steering, a pedal and a tilt at uneven frame lengths, as a window would give
    auto parsed = ScenarioParser::Parse(R"({"seed": 5, "duration": 8, "prefs": {"currentMode": 2},
        "input": [{"t": 0, "press": "gas"}, {"t": 4.5, "press": "left"}, {"t": 4.9, "release": "left"},
                  {"t": 6, "tilt": 0.15}, {"t": 7, "release": "gas"}]})");
    ASSERT_TRUE(std::holds_alternative<Scenario>(parsed));
    Scenario original = std::get<Scenario>(parsed);
    // Every third frame lasts 1/50 s and the others 1/60 s. The 480 steps add up to 3.2 + 5.33 =
    // 8.53 s, more than the duration of 8 s, yet all 480 are expected in the recording: the list
    // of steps sets the length of the run.
    for (int i = 0; i < 480; ++i) original.frameSteps.push_back(i % 3 ? 1.0f / 60 : 1.0f / 50);

    std::ostringstream recording;
    // The recording starts with the seed and the scene, and the replay takes them from there, so
    // they must be those of the run itself.
    RunRecorder recorder(recording, original.seed, original.scene);
    std::ostringstream first;
    SimSummary summary;
    ASSERT_FALSE(ScenarioRunner(original, &first, &recorder).Run(summary).has_value());
    EXPECT_EQ(recorder.FramesWritten(), 480u);

    // Recordings go through the same entry point as scenarios; the parser tells them apart by
    // their text.
    auto reread = ScenarioParser::Parse(recording.str());
    // The message is built only when the check fails; otherwise the variant holds no error, and
    // asking for it would throw.
    ASSERT_TRUE(std::holds_alternative<Scenario>(reread))
        << std::get<ScenarioError>(reread).ToString();
    const Scenario& replay = std::get<Scenario>(reread);
    // Exact comparison: a step that is off in its last bit would let the replay drift from the
    // run.
    EXPECT_EQ(replay.frameSteps, original.frameSteps);
    EXPECT_GE(replay.input.size(), 5u);
    std::ostringstream second;
    ASSERT_FALSE(ScenarioRunner(replay, &second).Run(summary).has_value());
    EXPECT_EQ(first.str(), second.str());
    EXPECT_GT(summary.distance, 0.02f);
}

// Splits a text at its newlines. A last line without a newline still counts, which is why the
// caller below trims a broken one first.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A game killed while it records leaves its file cut anywhere, even inside a line.
TEST(Replay, ARecordingCutOffByAKillReplaysUpToItsLastWholeFrame) {
    auto parsed = ScenarioParser::Parse(R"({"seed": 8, "duration": 6, "prefs": {"currentMode": 2},
        "input": [{"t": 0, "press": "gas"}, {"t": 4.5, "press": "right"}, {"t": 5, "release": "right"}]})");
    ASSERT_TRUE(std::holds_alternative<Scenario>(parsed));
    std::ostringstream recording, full;
    // The same seed as in the scenario above; with another one the replay would meet different
    // traffic and part from the full run.
    RunRecorder recorder(recording, 8, 2);
    SimSummary summary;
    ASSERT_FALSE(
        ScenarioRunner(std::get<Scenario>(parsed), &full, &recorder).Run(summary).has_value());

    const std::string text = recording.str();
    // Looks for the next frame after four fifths of the text and keeps 3 of the 4 characters of
    // "dt" with its quotes, so the kept text ends in the middle of a key.
    const size_t cut = text.find("\"dt\"", text.size() * 4 / 5) + 3;  // inside a frame line
    const std::string kept = text.substr(0, cut);
    // Only a broken last line is forgiven. The same damage with another line after it is refused,
    // as the RecordingBrokenLine row of the table checks.
    auto cutRun = ScenarioParser::Parse(kept);
    ASSERT_TRUE(std::holds_alternative<Scenario>(cutRun))
        << std::get<ScenarioError>(cutRun).ToString();
    const Scenario& replay = std::get<Scenario>(cutRun);
    size_t wholeFrames = 0;
    // Cutting after the last newline drops the broken line, so only whole frame lines are counted,
    // and input lines are told apart by how they start.
    for (const std::string& line : Lines(kept.substr(0, kept.rfind('\n') + 1)))
        wholeFrames += line.starts_with("{\"dt\"");
    EXPECT_EQ(replay.frameSteps.size(), wholeFrames);
    // 6 s at 60 fps are 360 frames, and four fifths of them about 288; the bound leaves room for
    // lines of uneven length.
    EXPECT_GT(wholeFrames, 250u);

    std::ostringstream partial;
    ASSERT_FALSE(ScenarioRunner(replay, &partial).Run(summary).has_value());
    const auto a = Lines(full.str()), b = Lines(partial.str());
    ASSERT_GT(b.size(), 10u);
    for (size_t i = 0; i + 1 < b.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "line " << i;  // all but the end line
    // The summary was filled again by the replay, so this is the frame count of the shortened run.
    EXPECT_EQ(summary.frames, replay.frameSteps.size());
}

}  // namespace
}  // namespace app
