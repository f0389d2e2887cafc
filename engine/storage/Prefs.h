#pragma once
// Static access to the current preference store, for game code. The store is chosen once at
// start-up (the app opens the file store, the harness an in-memory one) with SetStore.
//
// Used before any store was set, Prefs logs once and falls back to an in-memory store, so a
// misconfigured start keeps running with defaults instead of crashing.

#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/PrefStore.h"

namespace engine {

class Prefs {
public:
    /// Makes `store` current; the caller keeps ownership and must outlive its use (or set
    /// nullptr). Statics::ResetAll clears it.
    static void SetStore(PrefStore* store);
    /// The current store; the in-memory fallback when none was set.
    static PrefStore& Store();
    static bool HasStore();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Commits the sets so far to storage.
    static bool Flush();
    /// Every key of the current store, sorted (for the trace writer).
    static std::vector<std::string> Keys();
    static PrefType TypeOf(std::string_view key);
};

}  // namespace engine
