// A whole police run, headless, through the same runner and trace as `lanesplit sim`: the rider
// speeds down an empty road, rides into the first police car, holds the top speed until the
// escape, rides into the second one and brakes until the siren meter catches them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Scenario.h"
#include "app/ScenarioRunner.h"

namespace app {
namespace {

// Plays one scripted ride before each test and checks the trace it leaves, which is text with one
// JSON object per line. The fixture sorts those lines by their kind into events, samples and the
// closing line. The tests then read the order of the events, the times between them, the siren
// meter in the samples and the prefs left at the end. The run is fixed by its seed and inputs, so
// the tests can name exact labels and narrow times.
constexpr const char* kPoliceRun = R"({
    "seed": 1, "fps": 60, "duration": 95, "scene": 2, "traffic": false,
    "prefs": {"currentMode": 0, "numOfCoins": 0, "escapeTimes": 0},
    "input": [{"t": 0, "press": "gas"},
              {"t": 86, "release": "gas"}, {"t": 86, "press": "brake"},
              {"t": 93, "click": "failContinueButton"}],
    "sample_every": 0.25})";

class PoliceRunTrace : public testing::Test {
  protected:
    void SetUp() override {
        auto parsed = ScenarioParser::Parse(kPoliceRun);
        ASSERT_TRUE(std::holds_alternative<Scenario>(parsed));
        std::ostringstream out;
        SimSummary summary;
        ASSERT_FALSE(ScenarioRunner(std::get<Scenario>(parsed), &out).Run(summary).has_value());
        std::istringstream lines(out.str());
        // A line that is not valid JSON makes the parser throw, which fails the test here; lines
        // of other kinds are passed over.
        for (std::string line; std::getline(lines, line);) {
            nlohmann::json j = nlohmann::json::parse(line);
            if (j["kind"] == "event") events.push_back(j);
            if (j["kind"] == "sample") samples.push_back(j);
            if (j["kind"] == "end") end = j;
        }
    }
    /// The police moments and design events in order, as short labels.
    std::vector<std::string> Story() const {
        std::vector<std::string> story;
        for (const auto& e : events) {
            const std::string name = e["name"];
            if (name == "design_event") {
                const std::string event = e["event"];
                // Searching backwards from position 0 can only match at the start, so this is a
                // prefix test.
                if (event.rfind("PolicePursuit_", 0) == 0) story.push_back(event);
            } else if (name == "police_spawned" || name == "chase_started" || name == "escaped" ||
                       name == "caught" || name == "load_scene") {
                story.push_back(name);
            }
        }
        return story;
    }
    // n counts from 0 and drops only on a matching name, because && stops at the first false part.
    // With n = 1 the first match lowers it to 0 and the second is returned.
    const nlohmann::json& Nth(std::string_view name, int n = 0) const {
        for (const auto& e : events)
            if (e["name"] == name && n-- == 0) return e;
        // Static, because the caller gets a reference that must outlive this call.
        static const nlohmann::json none;
        ADD_FAILURE() << "no event " << name;
        return none;
    }
    double T(std::string_view name, int n = 0) const { return Nth(name, n).value("t", -1.0); }
    /// Highest siren meter value sampled in [from, to).
    double MaxSiren(double from, double to) const {
        // Meter values are compared against -1, so a result of -1 means that no sample fell into
        // the window.
        double highest = -1;
        for (const auto& s : samples)
            if (s["t"] >= from && s["t"] < to)
                highest = std::max(highest, s["mode"]["siren"].get<double>());
        return highest;
    }

    std::vector<nlohmann::json> events;
    std::vector<nlohmann::json> samples;
    nlohmann::json end;
};

TEST_F(PoliceRunTrace, OneEscapeThenACaptureByTheMeterInThatOrder) {
    EXPECT_EQ(Story(), (std::vector<std::string>{
                           "police_spawned", "chase_started", "PolicePursuit_Escape_Successful",
                           "escaped", "police_spawned", "chase_started", "caught",
                           "PolicePursuit_Crashed", "PolicePursuit_Caught", "load_scene"}));
    EXPECT_EQ(Nth("caught")["by"], "meter");
    EXPECT_EQ(Nth("caught")["chase"], 1);
    EXPECT_EQ(Nth("escaped")["coins"], 200);
    EXPECT_EQ(Nth("load_scene")["index"], 1);
}

TEST_F(PoliceRunTrace, TheTimingsOfTheChaseTheEscapeAndTheNextCar) {
    EXPECT_GT(Nth("police_spawned")["z"].get<double>(), 1000 + 90);
    // One frame at 60 fps, about 0.017 s, is the allowed error, since events can only fall on
    // frames.
    EXPECT_NEAR(T("escaped") - T("chase_started"), 18.0, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(T("police_spawned", 1) - T("escaped"), 20.0, 1.0 / 60 + 1e-6);
    EXPECT_GT(T("caught"), 86.0) << "caught only once the rider slowed down";
    EXPECT_LT(T("caught"), 86.0 + 5.0);
}

TEST_F(PoliceRunTrace, TheSamplesCarryTheSirenMeter) {
    ASSERT_FALSE(samples.empty());
    ASSERT_TRUE(samples.front()["mode"].contains("siren"));
    EXPECT_LT(MaxSiren(T("chase_started"), T("escaped")), 0.1) << "at top speed it stays low";
    EXPECT_LT(MaxSiren(T("chase_started", 1), 86.0), 0.1);
    // Samples come every 0.25 s, so reaching 0.3 s past the capture takes in at least one sample
    // taken after it.
    EXPECT_GE(MaxSiren(86.0, T("caught") + 0.3), 0.8) << "braking fills it to the capture";
    for (const auto& s : samples) {
        const double t = s["t"];
        // Both ends are strict: a sample at the very time of a start or an end counts as outside
        // the chase.
        const bool chasing = (t > T("chase_started") && t < T("escaped")) ||
                             (t > T("chase_started", 1) && t < T("caught"));
        EXPECT_EQ(s["mode"]["chase"].get<bool>(), chasing) << "at " << t << " s";
    }
    EXPECT_TRUE(samples.back()["mode"]["caught"].get<bool>());
}

TEST_F(PoliceRunTrace, TheEscapePaidOnceAndTheCaptureNothing) {
    ASSERT_TRUE(end.contains("prefs"));
    EXPECT_EQ(end["prefs"]["escapeTimes"], 1);
    // The run starts with 0 coins, so the total is the 200 of the one escape and would show any
    // payment for the capture.
    EXPECT_EQ(end["prefs"]["numOfCoins"], 200);
}

}  // namespace
}  // namespace app
