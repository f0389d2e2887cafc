/*
 * Builds a JSON object as one string and writes finished lines to a stream. Each value method goes
 * through Key, which puts the comma and the quoted name in place, and then appends its value to
 * the same string. Finish closes the brace and moves the string out, so it has to be the last call
 * on a builder.
 */
#include "app/TraceWriter.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

namespace app {

std::string JsonLine::FormatNumber(double value) {
    // JSON has no NaN or infinity, so null keeps the line parseable.
    if (!std::isfinite(value)) return "null";
    if (value == 0) return "0";  // no "-0"
    // The bound keeps the cast within int64_t; 3.0 comes out as "3" and 2.5 falls through to the
    // line below.
    if (std::abs(value) < 1e15 && value == std::floor(value))
        return fmt::format("{}", static_cast<int64_t>(value));
    return fmt::format("{}", value);
}

void JsonLine::AppendEscaped(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Where char is signed, UTF-8 bytes above 0x7f are negative; without the cast they
                // would be taken for control characters and escaped.
                if (static_cast<unsigned char>(c) < 0x20)
                    out += fmt::format("\\u{:04x}", static_cast<int>(c));
                else
                    out += c;
        }
    }
    out += '"';
}

JsonLine& JsonLine::Key(std::string_view key) {
    if (!first) text += ',';
    first = false;
    AppendEscaped(text, key);
    text += ':';
    return *this;
}

JsonLine& JsonLine::Number(std::string_view key, double value) {
    Key(key);
    text += FormatNumber(value);
    return *this;
}

JsonLine& JsonLine::Integer(std::string_view key, int64_t value) {
    Key(key);
    text += fmt::format("{}", value);
    return *this;
}

JsonLine& JsonLine::Bool(std::string_view key, bool value) {
    Key(key);
    text += value ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::Text(std::string_view key, std::string_view value) {
    Key(key);
    AppendEscaped(text, value);
    return *this;
}

JsonLine& JsonLine::Raw(std::string_view key, std::string_view json) {
    Key(key);
    // Appended without escaping or checking, so malformed input here makes the whole line
    // malformed.
    text += json;
    return *this;
}

std::string JsonLine::Finish() {
    text += '}';
    return std::move(text);
}

void TraceWriter::WriteLine(const std::string& line) {
    if (out) *out << line << '\n';
}

}  // namespace app
