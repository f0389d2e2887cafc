/*
 * Holds the one sink and minimum level behind the Log functions, and sends a message either to the
 * sink or to standard error, not both.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
    Log::Sink sink;
    LogLevel minimum = LogLevel::Info;
};

LogState& State() {
    // Built on first use, so another file's static constructor can already log.
    static LogState state;
    return state;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(State().sink);
    State().sink = std::move(sink);
    return old;
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
LogLevel Log::MinimumLevel() { return State().minimum; }

void Log::Write(LogLevel level, std::string_view category, std::string_view text) {
    // Emit tests the level before formatting; this covers direct calls to Write.
    if (level < State().minimum) return;
    if (State().sink) {
        State().sink(level, category, text);
        return;
    }
    // A string_view need not end in a null, so the precision bounds each text.
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", ToString(level), static_cast<int>(category.size()),
                 category.data(), static_cast<int>(text.size()), text.data());
}

}  // namespace engine
