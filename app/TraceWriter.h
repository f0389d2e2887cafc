#pragma once
// Writes a run's trace as JSON lines: periodic samples, events as they happen, and the final
// line. Numbers are written in their shortest exact form and nothing depends on the wall clock,
// so one build and one scenario always give the same bytes.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace app {

/// Builds one JSON object, key by key, in the order given.
class JsonLine {
public:
    JsonLine& Key(std::string_view key);
    JsonLine& Number(std::string_view key, double value);
    JsonLine& Integer(std::string_view key, int64_t value);
    JsonLine& Bool(std::string_view key, bool value);
    JsonLine& Text(std::string_view key, std::string_view value);
    /// A value already written as JSON (a nested object).
    JsonLine& Raw(std::string_view key, std::string_view json);
    std::string Finish();

    static std::string FormatNumber(double value);
    static void AppendEscaped(std::string& out, std::string_view text);

private:
    std::string text = "{";
    bool first = true;
};

class TraceWriter {
public:
    /// Writes to `out`; a null stream writes nothing (the runner without --trace).
    explicit TraceWriter(std::ostream* out) : out(out) {}
    bool Enabled() const { return out != nullptr; }
    void WriteLine(const std::string& line);

private:
    std::ostream* out;
};

}  // namespace app
