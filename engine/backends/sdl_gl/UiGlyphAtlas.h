#pragma once
// Glyphs of the interface faces (DejaVu Sans and DejaVu Sans Bold) rendered by FreeType on first
// use into one single-channel atlas texture, by face, pixel size and code point. New glyphs wait
// in a small staging buffer and are sent to the GL texture once per frame (Upload); the texture
// is the atlas's only whole copy. When the atlas is full it starts over and its generation rises,
// so cached text layouts know to rebuild. A small block of full coverage in its corner lets plain
// colours be drawn with the glyphs' texture and program (SolidUv).
//
// Needs a current GL context for Upload and Texture; the rest is plain FreeType.

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>

namespace engine {

struct UiGlyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< atlas texture coordinates (v0 the top row)
    int width = 0, height = 0;             ///< bitmap pixels
    int bearingX = 0, bearingY = 0;        ///< pixels from the pen to the bitmap's left and top
    float advance = 0;                     ///< pixels to the next pen position
};

struct UiFaceMetrics {
    float ascender = 0;    ///< pixels above the baseline
    float lineHeight = 0;  ///< pixels from one baseline to the next
};

class UiGlyphAtlas {
  public:
    static constexpr int atlasSize = 1024;  ///< pixels on each side
    static constexpr const char* regularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    UiGlyphAtlas();
    ~UiGlyphAtlas();
    UiGlyphAtlas(const UiGlyphAtlas&) = delete;
    UiGlyphAtlas& operator=(const UiGlyphAtlas&) = delete;

    /// False (with one log line naming the file) when a face could not be opened.
    bool Ready() const;
    /// The glyph, rendered now if it is new; nullptr when the face is missing or the glyph cannot
    /// be rendered. The pointer is valid until the generation changes.
    const UiGlyph* Get(bool bold, int pixelSize, char32_t codePoint);
    UiFaceMetrics Metrics(bool bold, int pixelSize);
    /// Rises whenever the atlas starts over.
    uint64_t Generation() const;

    /// Sends new glyphs to the texture (creating it on the first call).
    void Upload();
    /// The GL texture name (0 before the first Upload). It reads as (1, 1, 1, coverage).
    unsigned Texture() const;
    /// Where the texture reads as (1, 1, 1, 1) under linear filtering: the middle of the full
    /// block, which no glyph ever covers.
    static glm::vec2 SolidUv();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
