#pragma once
// One replaceable sink for every message of the engine and the game, with categories, so that
// tests can capture or expect a message.

#include <fmt/format.h>

#include <functional>
#include <iterator>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
  public:
    /// Receives every message at or above the minimum level. The category names the subsystem
    /// ("core", "physics", "audio", "traffic", "ui", "ads", ...).
    using Sink = std::function<void(LogLevel, std::string_view category, std::string_view text)>;

    /// Replaces the sink; an empty sink restores the default (standard error). Returns the old one.
    static Sink SetSink(Sink sink);
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();

    static void Write(LogLevel level, std::string_view category, std::string_view text);

    template <typename... Args>
    static void Debug(std::string_view category, fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Debug, category, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Info(std::string_view category, fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Info, category, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Warning(std::string_view category, fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Warning, category, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Error(std::string_view category, fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Error, category, f, std::forward<Args>(args)...);
    }

  private:
    template <typename... Args>
    static void Emit(LogLevel level, std::string_view category, fmt::format_string<Args...> f,
                     Args&&... args) {
        if (level < MinimumLevel()) return;
        // formatted on the stack: a line logged while riding takes no heap block
        fmt::memory_buffer text;
        fmt::format_to(std::back_inserter(text), f, std::forward<Args>(args)...);
        Write(level, category, std::string_view(text.data(), text.size()));
    }
};

const char* ToString(LogLevel level);

}  // namespace engine
