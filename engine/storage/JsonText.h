#pragma once
// JSON text from outside the program (data assets, scenarios, recordings), parsed with the
// limits such text needs: a bound on nesting, so that a hostile file cannot exhaust the stack of
// anything that walks the result, and errors that say where, by line and column. Never throws.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class JsonText {
  public:
    /// Deeper than any authored file needs, far below what exhausts a stack.
    static constexpr int kMaxDepth = 64;

    struct Error {
        /// The top-level member the error sits in ("services"), when it sits in one and the
        /// error is one of nesting; empty for a syntax error.
        std::string key;
        /// "line 3, column 7: syntax error while parsing value - unexpected '}'" or "is nested
        /// deeper than 64 levels".
        std::string message;
    };

    /// Parses `text` into `out`. False, with `error`, on a syntax error, a number beyond a
    /// double, or nesting deeper than `maxDepth` (the document itself is level 1).
    static bool Parse(std::string_view text, nlohmann::json& out, Error& error,
                      bool allowComments = false, int maxDepth = kMaxDepth);

    /// Line and column (both from 1) of the byte `offset` of `text`.
    static void LineAndColumn(std::string_view text, size_t offset, size_t& line, size_t& column);
};

}  // namespace engine
