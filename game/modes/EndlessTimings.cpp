/*
 * Reads the endless mode's timings from an asset, checks their ranges and keeps one set for the
 * whole program.
 */
#include "game/modes/EndlessTimings.h"

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

namespace game {

bool EndlessTimings::Load(std::string_view name, EndlessTimings& out, std::string& error) {
    engine::DataDocument doc = engine::Resources::Load(name);
    engine::DataNode root = doc.Root();
    EndlessTimings t;
    if (doc.Ok()) {
        // an offer or a pause past ten minutes would look like a hung game
        t.reviveOfferSeconds = root["reviveOfferSeconds"].AsIntIn(1, 600);
        // This one is in milliseconds: 600'000 is the same ten minutes as the 600 seconds of the
        // other limits.
        t.reviveResumeDelayMs = root["reviveResumeDelayMs"].AsIntIn(0, 600'000);
        t.countUpStartDelay = root["countUpStartDelay"].AsFloatIn(0, 600);
        t.countUpLineDelay = root["countUpLineDelay"].AsFloatIn(0, 600);
    }
    // A value out of range fails here even if the asset itself was read; out then keeps what it
    // held.
    if (!doc.Ok()) {
        error = doc.Error();
        return false;
    }
    out = t;
    return true;
}

const EndlessTimings& EndlessTimings::Get() {
    // Runs once, on the first call; a failed Load leaves the member defaults in place.
    static const EndlessTimings timings = [] {
        EndlessTimings loaded;
        std::string error;
        if (!Load(assetName, loaded, error))
            engine::Log::Error("modes",
                               "The endless mode's timings could not be loaded, so the "
                               "built-in ones apply: {}",
                               error);
        return loaded;
    }();
    return timings;
}

}  // namespace game
