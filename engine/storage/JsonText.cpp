/*
 * Parses JSON through a SAX handler that builds the document while counting open objects and
 * arrays. The handler stops the parse by returning false, and leaves behind either the too-deep
 * flag or the position and text of a syntax or number error. Parse then turns whichever it finds
 * into one message.
 */
#include "engine/storage/JsonText.h"

#include <algorithm>

namespace engine {
namespace {

using Json = nlohmann::json;

// The library's own document builder, with a depth count and the position of the first error.
class BoundedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
  public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    BoundedBuilder(Json& root, int maxDepth) : Base(root, false), maxDepth(maxDepth) {}

    // The depth check runs first, so a container beyond the limit is refused before the base
    // builder adds it.
    bool start_object(std::size_t size) { return Enter() && Base::start_object(size); }
    bool start_array(std::size_t size) { return Enter() && Base::start_array(size); }
    bool end_object() {
        --depth;
        return Base::end_object();
    }
    bool end_array() {
        --depth;
        return Base::end_array();
    }
    bool key(Json::string_t& name) {
        // At depth 1 the key belongs to the root object, so this holds the latest top-level
        // member; it stays empty when the root is an array.
        if (depth == 1) topKey = name;
        return Base::key(name);
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& ex) {
        errorAt = position;
        reason = ex.what();
        return false;
    }

    int depth = 0;
    int maxDepth;
    bool tooDeep = false;
    std::string topKey;
    size_t errorAt = 0;
    std::string reason;

  private:
    bool Enter() {
        // With a limit of 64, the 64th open container passes and the 65th ends the parse.
        if (++depth <= maxDepth) return true;
        tooDeep = true;
        return false;
    }
};

// "[json.exception.parse_error.101] parse error at line 1, column 9: syntax error ..." keeps
// only what follows the library's own prefix and position.
std::string Reason(std::string what) {
    if (what.starts_with("[json.exception.")) {
        const size_t close = what.find("] ");
        if (close != std::string::npos) what = what.substr(close + 2);
    }
    const std::string marker = "parse error at ";
    if (what.starts_with(marker)) {
        const size_t colon = what.find(": ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
    } else if (what.starts_with("parse error: ")) {
        what = what.substr(13);
    }
    return what;
}

}  // namespace

void JsonText::LineAndColumn(std::string_view text, size_t offset, size_t& line, size_t& column) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t lastBreak = before.rfind('\n');
    column = lastBreak == std::string_view::npos ? offset + 1 : offset - lastBreak;
}

bool JsonText::Parse(std::string_view text, Json& out, Error& error, bool allowComments,
                     int maxDepth) {
    // Built in a local, so a failed parse leaves the caller's value untouched.
    Json root;
    BoundedBuilder builder(root, maxDepth);
    const bool ok =
        Json::sax_parse(text, &builder, Json::input_format_t::json, true, allowComments);
    if (ok && !builder.is_errored()) {
        out = std::move(root);
        return true;
    }
    // Tested first because a depth stop never reaches parse_error, so no position or reason was
    // recorded.
    if (builder.tooDeep) {
        error = {builder.topKey, "is nested deeper than " + std::to_string(maxDepth) + " levels"};
        return false;
    }
    // The library counts the offending character as read.
    size_t line = 0, column = 0;
    // The guard keeps an unset position of 0 from wrapping around.
    LineAndColumn(text, builder.errorAt > 0 ? builder.errorAt - 1 : 0, line, column);
    error = {"", "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                     Reason(builder.reason)};
    return false;
}

}  // namespace engine
