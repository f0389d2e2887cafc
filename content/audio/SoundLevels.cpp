/*
 * Reads the mix from a data asset into a SoundLevels and checks it on the way. One DataDocument
 * carries the error state through all the readers, so Load calls them in a row and looks at the
 * outcome once, at the end. Only a document without errors reaches the caller's levels. Get runs
 * Load a single time, on its first call, and hands out that one result from then on.
 */
#include "content/audio/SoundLevels.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

namespace content {

namespace {

// The range is judged only while the document is free of errors, so a value that failed to read is
// not also reported as out of range. Both ends, 0 and 1, pass.
float ReadVolume(engine::DataDocument& doc, const engine::DataNode& n) {
    const float volume = n.AsFloat();
    if (doc.Ok() && (volume < 0 || volume > 1)) doc.AddError(n, "must be 0 to 1");
    return volume;
}

// Rates past these make the engine a buzz or a rumble rather than an engine.
SoundLevels::EngineLoop ReadEngineLoop(engine::DataDocument& doc, const engine::DataNode& n) {
    const SoundLevels::EngineLoop loop{.rpm = n["rpm"].AsFloatIn(100, 100000),
                                       .rpmPerOctave = n["rpmPerOctave"].AsFloatIn(100, 100000),
                                       .minPitch = n["minPitch"].AsFloatIn(0.25f, 4),
                                       .maxPitch = n["maxPitch"].AsFloatIn(0.25f, 4)};
    // Equal limits pass; a minPitch of 2 with a maxPitch of 0.5 fails here, although each alone
    // lies within 0.25 to 4.
    if (doc.Ok() && loop.minPitch > loop.maxPitch)
        doc.AddError(n["maxPitch"], "must not be below minPitch");
    return loop;
}

SoundLevels::Source ReadSource(engine::DataDocument& doc, const engine::DataNode& n) {
    return {.volume = ReadVolume(doc, n["volume"]), .loop = n["loop"].AsBool()};
}

// A misspelt source would otherwise be ignored while the one meant stays missing or unchanged.
void CheckSourceNames(engine::DataDocument& doc, const engine::DataNode& sources) {
    // These must match the keys Load reads, letter for letter: a source added there but not here
    // is rejected as unknown.
    static constexpr std::string_view names[] = {"Music",   "Effects", "Bike",  "CamFlash",
                                                 "Ticking", "Horn",    "Scrape"};
    for (const std::string& member : sources.MemberNames())
        if (std::find(std::begin(names), std::end(names), member) == std::end(names))
            doc.AddError(sources[member],
                         "is no source of the sound manager (Music, Effects, Bike, CamFlash, "
                         "Ticking, Horn, Scrape)");
}

}  // namespace

bool SoundLevels::Load(std::string_view name, SoundLevels& out, std::string& error) {
    engine::DataDocument doc = engine::Resources::Load(name);
    engine::DataNode root = doc.Root();
    engine::DataNode sources = root["sources"];
    SoundLevels levels;
    if (doc.Ok()) {
        levels.music = ReadSource(doc, sources["Music"]);
        levels.effects = ReadSource(doc, sources["Effects"]);
        levels.bike = ReadSource(doc, sources["Bike"]);
        levels.camFlash = ReadSource(doc, sources["CamFlash"]);
        levels.ticking = ReadSource(doc, sources["Ticking"]);
        levels.horn = ReadSource(doc, sources["Horn"]);
        levels.scrape = ReadSource(doc, sources["Scrape"]);
        levels.engineMixVolume = ReadVolume(doc, root["engineMixVolume"]);
        levels.soundtrackVolume = ReadVolume(doc, root["soundtrackVolume"]);
        levels.engineLoop = ReadEngineLoop(doc, root["engineLoop"]);
        levels.headroom = root["headroom"].AsFloatIn(0.1f, 1);
    }
    if (doc.Ok()) CheckSourceNames(doc, sources);
    if (!doc.Ok()) {
        error = doc.Error();
        return false;
    }
    // Reached only without errors, so a failed Load leaves `out` as it was; Get relies on this to
    // keep the defaults in `loaded`.
    out = levels;
    return true;
}

const SoundLevels& SoundLevels::Get() {
    static const SoundLevels levels = [] {
        SoundLevels loaded;
        std::string error;
        if (!Load(assetName, loaded, error))
            engine::Log::Error("audio",
                               "The sound levels could not be loaded, so the built-in "
                               "mix plays: {}",
                               error);
        return loaded;
    }();
    return levels;
}

}  // namespace content
