/*
 * Runs a scenario file without drawing and prints its summary as JSON on Out. RunSim reads the
 * arguments, parses the scenario, checks the assets and the paths, takes the data folder's lock,
 * and then hands everything to ScenarioRunner. The trace is opened last, after the other checks
 * have passed. Mistakes in the arguments or the scenario return kUsageError; a damaged asset, a
 * busy data folder or an unwritable trace returns 1.
 */
#include "app/SimCommand.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>

#include "app/App.h"
#include "app/ScenarioRunner.h"
#include "content/AssetCheck.h"
#include "engine/storage/DataDirLock.h"

namespace app {
namespace {

int RunSim(App& app, const std::vector<std::string>& args) {
    std::string scenarioPath, tracePath, dataDir;
    for (size_t i = 0; i < args.size(); ++i) {
        // A flag takes the next word whatever it looks like. A second plain word is an error, so
        // "sim a.json b.json" stops at b.json.
        if (args[i] == "--trace" && i + 1 < args.size())
            tracePath = args[++i];
        else if (args[i] == "--data-dir" && i + 1 < args.size())
            dataDir = args[++i];
        else if (scenarioPath.empty() && !args[i].starts_with("--"))
            scenarioPath = args[i];
        else {
            app.Err() << "sim: unexpected argument '" << args[i] << "'\n";
            return App::kUsageError;
        }
    }
    if (scenarioPath.empty()) {
        app.Err() << "sim: give a scenario file: lanesplit sim SCENARIO.json [--trace OUT.jsonl] "
                     "[--data-dir DIR]\n";
        return App::kUsageError;
    }
    auto parsed = ScenarioParser::ParseFile(scenarioPath);
    if (auto* error = std::get_if<ScenarioError>(&parsed)) {
        app.Err() << "sim: " << error->ToString() << "\n";
        return App::kUsageError;
    }
    // Refers into `parsed`, which must therefore stay alive and unchanged until the run is over.
    const Scenario& scenario = std::get<Scenario>(parsed);
    if (std::string damaged = content::AssetCheck::FirstError(); !damaged.empty()) {
        app.Err() << "sim: cannot start, a data asset is damaged: " << damaged << "\n";
        return 1;
    }

    std::error_code ec;
    // Compares the files themselves, not the spelling, so "a.json" and "./a.json" match. This has
    // to come before the trace is opened, which would empty the scenario. A trace that does not
    // exist yet sets `ec` or gives false, and the run goes on.
    if (!tracePath.empty() && std::filesystem::equivalent(scenarioPath, tracePath, ec)) {
        app.Err() << "sim: the trace '" << tracePath
                  << "' is the scenario file itself; give the trace another path\n";
        return App::kUsageError;
    }
    // the analytics store a run keeps in a data folder is the game's own there
    std::unique_ptr<engine::DataDirLock> lock;
    std::string holder;
    if (!dataDir.empty() && engine::DataDirLock::Acquire(dataDir, lock, holder) ==
                                engine::DataDirLock::Outcome::HeldElsewhere) {
        app.Err() << "sim: the game is already running on the data folder " << dataDir
                  << (holder.empty() ? "" : " (process " + holder + ")")
                  << "; give the run another --data-dir\n";
        return 1;
    }
    std::ofstream traceFile;
    if (!tracePath.empty()) {
        traceFile.open(tracePath, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            app.Err() << "sim: cannot write the trace to '" << tracePath << "'\n";
            return 1;
        }
    }
    ScenarioRunner runner(scenario, tracePath.empty() ? nullptr : &traceFile, nullptr, dataDir);
    SimSummary summary;
    // The summary is printed only after a run without an error, so a failed one leaves nothing on
    // Out.
    if (auto error = runner.Run(summary)) {
        app.Err() << "sim: " << error->ToString() << "\n";
        return App::kUsageError;
    }
    app.Out() << summary.ToJson() << "\n";
    return 0;
}

}  // namespace

void SimCommand::Register(App& app) {
    app.AddCommand({"sim", "SCENARIO.json [--trace OUT.jsonl] [--data-dir DIR]",
                    "runs a scenario headless and prints a JSON summary; the trace holds samples "
                    "and events; --data-dir keeps the run's analytics store in DIR (the "
                    "preferences stay the scenario's)",
                    RunSim});
}

}  // namespace app
