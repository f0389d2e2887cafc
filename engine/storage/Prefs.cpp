/*
 * Forwards static preference calls to one PrefStore, which Store() picks afresh on each call: the
 * one last given to SetStore, else an in-memory fallback made on first need. Both live in one
 * function-local state that a Statics reset clears, so a reference obtained from Store() must not
 * be kept across a reset.
 */
#include "engine/storage/Prefs.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {

struct PrefsState {
    PrefStore* current = nullptr;
    std::unique_ptr<PrefStore> fallback;
};

PrefsState& State() {
    static PrefsState state;
    static const bool registered = [] {
        // The handler must run later, not during registration: it calls State() again, whose
        // statics are still being initialised here.
        Statics::OnReset([] {
            State().current = nullptr;
            State().fallback.reset();
        });
        return true;
    }();
    (void)registered;
    return state;
}

}  // namespace

void Prefs::SetStore(PrefStore* store) {
    State().current = store;
}

bool Prefs::HasStore() {
    return State().current != nullptr;
}

PrefStore& Prefs::Store() {
    PrefsState& state = State();
    if (state.current) return *state.current;
    // The fallback is kept, so the warning appears once and values set through it stay readable
    // until a reset. A store set later takes over without receiving those values.
    if (!state.fallback) {
        Log::Warning("storage",
                     "Preferences were used before a store was set; call Prefs::SetStore at "
                     "start-up. Using an in-memory store that is not saved.");
        state.fallback = PrefStore::InMemory();
    }
    return *state.fallback;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
void Prefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
bool Prefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void Prefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void Prefs::DeleteAll() {
    Store().DeleteAll();
}
bool Prefs::Flush() {
    return Store().Flush();
}
std::vector<std::string> Prefs::Keys() {
    return Store().Keys();
}
PrefType Prefs::TypeOf(std::string_view key) {
    return Store().TypeOf(key);
}

}  // namespace engine
