/*
 * Holds the process's list of reset callbacks, each under its own id, and runs them in order on
 * request.
 */
#include "engine/core/Statics.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

struct Reset {
    uint64_t id;
    std::function<void()> fn;
};

struct Registry {
    std::vector<Reset> resets;
    uint64_t nextId = 1;
};

// Built on first use, so static initialisers in other files can register in any order.
Registry& Resets() {
    static Registry registry;
    return registry;
}

}  // namespace

uint64_t Statics::OnReset(std::function<void()> reset) {
    Registry& r = Resets();
    r.resets.push_back({r.nextId, std::move(reset)});
    return r.nextId++;
}

void Statics::RemoveReset(uint64_t id) {
    std::erase_if(Resets().resets, [id](const Reset& r) { return r.id == id; });
}

void Statics::ResetAll() {
    // by index: a reset may register another (a static made on first use)
    auto& resets = Resets().resets;
    for (size_t i = 0; i < resets.size(); ++i) {
        // Copied, because registering another reset can reallocate the vector while this one runs.
        std::function<void()> fn = resets[i].fn;
        fn();
    }
}

}  // namespace engine
