#pragma once
// A text label. The painter lays the string out with the DejaVu Sans faces and rebuilds its
// glyph quads only when `Version()` moves, so setting the same text every frame costs nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

/// Where the lines sit inside the text's rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
  public:
    Text();
    explicit Text(std::string_view initial);

    // ---- Authored ----
    bool shadow = false;                            ///< a drop shadow, for texts over the 3D view
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.6f};  ///< its alpha is multiplied by the text's
    glm::vec2 shadowOffset{2.0f, -2.0f};            ///< canvas units, right and down

    const std::string& GetText() const { return text; }
    /// Changes the string; the layout is marked dirty only when the string really changes.
    void SetText(std::string_view value);
    /// Keeps room for a string of `bytes`, for a label rewritten while riding (a hint, a
    /// counter): SetText then takes no heap block for anything that long.
    void ReserveText(size_t bytes) { text.reserve(bytes); }

    /// Height of a line in canvas units (the em size of the face).
    float FontSize() const { return fontSize; }
    void SetFontSize(float units);
    bool Bold() const { return bold; }
    void SetBold(bool value);
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value);
    /// Long lines break at spaces to fit the rectangle's width (on by default).
    bool Wrap() const { return wrap; }
    void SetWrap(bool value);

    /// Rises on every change that alters the layout (string, size, face, alignment, wrap).
    uint64_t Version() const { return version; }

  private:
    void Touch() { ++version; }

    std::string text;
    float fontSize = 32.0f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    uint64_t version = 1;
};

}  // namespace engine
