#include "game/modes/EndlessTimings.h"

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

namespace game {

bool EndlessTimings::Load(std::string_view name, EndlessTimings& out, std::string& error) {
    engine::DataDocument doc = engine::Resources::Load(name);
    engine::DataNode root = doc.Root();
    EndlessTimings t;
    if (doc.Ok()) {
        t.reviveOfferSeconds = root["reviveOfferSeconds"].AsInt();
        t.reviveResumeDelayMs = root["reviveResumeDelayMs"].AsInt();
        t.countUpStartDelay = root["countUpStartDelay"].AsFloat();
        t.countUpLineDelay = root["countUpLineDelay"].AsFloat();
    }
    if (doc.Ok()) {
        if (t.reviveOfferSeconds < 1) doc.AddError(root["reviveOfferSeconds"], "must be 1 or more");
        if (t.reviveResumeDelayMs < 0)
            doc.AddError(root["reviveResumeDelayMs"], "must not be negative");
        if (t.countUpStartDelay < 0)
            doc.AddError(root["countUpStartDelay"], "must not be negative");
        if (t.countUpLineDelay < 0) doc.AddError(root["countUpLineDelay"], "must not be negative");
    }
    if (!doc.Ok()) {
        error = doc.Error();
        return false;
    }
    out = t;
    return true;
}

const EndlessTimings& EndlessTimings::Get() {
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
