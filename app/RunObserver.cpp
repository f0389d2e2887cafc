/*
 * Writes a run's trace as JSON lines: events as the game raises them, state samples on request and
 * a closing line with the stored preferences. The constructor subscribes to the game's signals and
 * the destructor unsubscribes; the callbacks pass their data to WriteEvent. Every line starts in
 * Begin and is skipped while the trace is disabled. Near misses and crashes are counted in the
 * callbacks themselves, so Summary works without a trace.
 */
#include "app/RunObserver.h"

#include <cassert>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/Prefs.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefsManager.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/modes/PolicePursuitModeController.h"
#include "game/rider/BikeController.h"
#include "game/traffic/Krel_PlayerHandler.h"

namespace app {
namespace {

std::string_view Name(game::GameState s) {
    switch (s) {
        case game::GameState::Running:
            return "Running";
        case game::GameState::Finished:
            return "Finished";
        case game::GameState::Paused:
            return "Paused";
    }
    // A value outside the enumerators still gets some text, so the trace line stays complete.
    return "?";
}

std::string_view Name(game::WheelingState s) {
    switch (s) {
        case game::WheelingState::Preparing:
            return "Preparing";
        case game::WheelingState::Charging:
            return "Charging";
        case game::WheelingState::Charged:
            return "Charged";
        case game::WheelingState::Wheeling:
            return "Wheeling";
    }
    return "?";
}

std::string_view Name(game::Side s) {
    switch (s) {
        case game::Side::Left:
            return "Left";
        case game::Side::Right:
            return "Right";
        case game::Side::Center:
            return "Center";
    }
    return "?";
}

}  // namespace

// Every subscription is filed under `this`, the same key the destructor removes it by. A signal
// added here needs its matching Remove there.
RunObserver::RunObserver(engine::World& w, TraceWriter& t) : world(w), trace(t) {
    game::Krel_GamePlayHandler::OnRaceStarted.Add(
        this, [this] { WriteEvent("race_started", [](JsonLine&) {}); });
    game::Krel_PlayerHandler::OnNearMiss.Add(
        this, [this](game::Krel_PlayerHandler&, float points, game::Side side) {
            // Counted outside WriteEvent, which returns early when the trace is disabled.
            ++nearMisses;
            WriteEvent("near_miss", [&](JsonLine& line) {
                line.Text("side", Name(side)).Number("points", points);
            });
        });
    game::SoundManager::OnCue.Add(this, [this](std::string_view cue) {
        WriteEvent("sound", [&](JsonLine& line) { line.Text("cue", cue); });
    });
    engine::SceneManager::SceneLoaded().Add(this, [this](int index) {
        WriteEvent("scene_loaded", [&](JsonLine& line) { line.Integer("index", index); });
    });
    game::GameEvents::Raised().Add(this, [this](std::string_view name, game::GameEvents::Fields f) {
        // Crashes are recognised by the event's name alone, so the name used by whoever raises it
        // has to stay "crash" for the summary to count them.
        if (name == "crash") ++crashes;
        WriteEvent(name, [&](JsonLine& line) {
            for (const auto& field : f) {
                // a field named like one of the line's own keys would shadow it for readers
                assert(field.key != "kind" && field.key != "t" && field.key != "frame" &&
                       field.key != "name");
                // A value that is not a double has to be text: std::get throws for any other
                // alternative.
                if (const double* d = std::get_if<double>(&field.value))
                    line.Number(field.key, *d);
                else
                    line.Text(field.key, std::get<std::string_view>(field.value));
            }
        });
    });
}

// The signals are reached statically and do not belong to this object, while the callbacks capture
// `this`. One left subscribed would run on a destroyed observer.
RunObserver::~RunObserver() {
    game::Krel_GamePlayHandler::OnRaceStarted.Remove(this);
    game::Krel_PlayerHandler::OnNearMiss.Remove(this);
    game::SoundManager::OnCue.Remove(this);
    engine::SceneManager::SceneLoaded().Remove(this);
    game::GameEvents::Raised().Remove(this);
}

// Puts the same three keys at the start of each line, so readers can sort lines by kind, time or
// frame. The caller appends its own fields and finishes the line.
JsonLine RunObserver::Begin(std::string_view kind) const {
    JsonLine line;
    line.Text("kind", kind)
        .Number("t", world.GetTime().realTime)
        .Integer("frame", static_cast<int64_t>(world.GetTime().frameCount));
    return line;
}

// `fields` runs before this returns, which is why the callbacks above may capture their arguments
// by reference. It does not run at all while the trace is disabled.
void RunObserver::WriteEvent(std::string_view name, const std::function<void(JsonLine&)>& fields) {
    if (!trace.Enabled()) return;
    JsonLine line = Begin("event");
    line.Text("name", name);
    fields(line);
    trace.WriteLine(line.Finish());
}

void RunObserver::WriteSample() {
    if (!trace.Enabled()) return;
    JsonLine line = Begin("sample");
    // There may be no handler, in which case the sample reports gameStarted as false and a
    // distance of 0. The game state is static and is read either way.
    const auto* handler = game::Krel_GamePlayHandler::Instance();
    line.Integer("scene", world.Scenes().ActiveSceneIndex())
        .Number("timeScale", world.GetTime().timeScale)
        .Text("gameState", Name(*game::Krel_GamePlayHandler::gameState))
        .Bool("gameStarted", handler && handler->gameStarted)
        .Number("distanceCovered", handler ? handler->distanceCovered : 0.0f)
        .Raw("bike", BikeJson())
        .Raw("mode", ModeJson());
    trace.WriteLine(line.Finish());
}

// Gives the JSON word null when there is no handler or no bike, because the result is inserted raw
// and must be valid JSON by itself.
std::string RunObserver::BikeJson() const {
    const auto* handler = game::Krel_GamePlayHandler::Instance();
    const game::BikeController* bike = handler ? handler->bikeController.Get() : nullptr;
    if (!bike) return "null";
    const glm::vec3 p = bike->GetPosition();
    JsonLine b;
    b.Number("x", p.x)
        .Number("y", p.y)
        .Number("z", p.z)
        .Number("curSpeed", bike->GetSpeedMs())
        .Number("maxSpeed", bike->GetMaxSpeed())
        .Number("baseSpeed", bike->GetBaseSpeed())
        .Integer("curGear", bike->GetGearIndex())
        .Number("curRpm", bike->GetRpm())
        .Text("wheelieState", Name(bike->GetWheelieState()))
        .Number("curWheelieCharge", bike->GetWheelieCharge())
        .Bool("isCrashed", bike->GetIfCrashed());
    return b.Finish();
}

// The police fields are present only while a pursuit controller exists, so readers of the trace
// must treat them as optional.
std::string RunObserver::ModeJson() const {
    JsonLine m;
    m.Integer("currentMode", game::PrefsManager::currentMode());
    if (const auto* police = game::PolicePursuitModeController::Instance()) {
        m.Bool("policeCarSpawned", police->IsPoliceCarSpawned())
            .Bool("chase", police->IsChaseActive())
            .Number("siren", police->DisplayedValue())
            .Bool("caught", police->IsOnceCaught());
    }
    return m.Finish();
}

// Keeps each preference's stored type: floats are written as numbers, and whatever is not a float
// is read as an integer.
std::string RunObserver::PrefsJson() const {
    JsonLine p;
    for (const std::string& key : engine::Prefs::Keys()) {
        if (engine::Prefs::TypeOf(key) == engine::PrefType::Float)
            p.Number(key, engine::Prefs::GetFloat(key));
        else
            p.Integer(key, engine::Prefs::GetInt(key));
    }
    return p.Finish();
}

// The preferences are read at the moment of this call, so changes made later do not reach the
// trace.
void RunObserver::WriteEnd() {
    if (!trace.Enabled()) return;
    JsonLine line = Begin("end");
    line.Raw("prefs", PrefsJson());
    trace.WriteLine(line.Finish());
}

// The distance is the handler's current one, or 0 without a handler. The two counts cover the
// observer's whole life and are not reset by a new race or scene.
SimSummary RunObserver::Summary() const {
    SimSummary s;
    const auto* handler = game::Krel_GamePlayHandler::Instance();
    s.distance = handler ? handler->distanceCovered : 0.0f;
    s.nearMisses = nearMisses;
    s.crashes = crashes;
    return s;
}

}  // namespace app
