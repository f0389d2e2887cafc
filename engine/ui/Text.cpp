/*
 * Holds the setters for what shapes a label's layout. Each ignores a value equal to the current
 * one; an accepted change goes through Touch, whose raised version tells the painter to lay the
 * text out again.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

Text::Text() = default;

Text::Text(std::string_view initial) : text(initial) {}

void Text::SetText(std::string_view value) {
    if (value == text) return;
    text.assign(value);
    Touch();
}

void Text::SetFontSize(float units) {
    // The negated test also refuses NaN, for which every ordering comparison is false; isfinite
    // catches infinity.
    if (!(units > 0) || !std::isfinite(units)) {
        Log::Warning(
            "ui",
            "Text '{}' was given font size {}; a font size must be a positive number of units.",
            GetObject().Name(), units);
        return;
    }
    if (units == fontSize) return;
    fontSize = units;
    Touch();
}

void Text::SetBold(bool value) {
    if (value == bold) return;
    bold = value;
    Touch();
}

void Text::SetAlignment(TextAnchor value) {
    if (value == alignment) return;
    alignment = value;
    Touch();
}

void Text::SetWrap(bool value) {
    if (value == wrap) return;
    wrap = value;
    Touch();
}

}  // namespace engine
