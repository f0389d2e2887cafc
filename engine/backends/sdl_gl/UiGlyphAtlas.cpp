#include "engine/backends/sdl_gl/UiGlyphAtlas.h"

#include <epoxy/gl.h>
#include <ft2build.h>

#include "engine/core/Log.h"
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {
constexpr int padding = 1;  // empty pixels around each glyph so linear filtering never bleeds
// Full coverage in the corner, wide enough that a linear sample at its middle reads only it.
constexpr int solidBlock = 4;
// A text of new glyphs needs a few kilobytes; a whole page of large ones is given back.
constexpr size_t kKeptPendingBytes = 64 * 1024;

uint64_t GlyphKey(bool bold, int pixelSize, char32_t codePoint) {
    return (uint64_t(bold) << 63) | (uint64_t(pixelSize & 0xffff) << 32) | uint64_t(codePoint);
}
}  // namespace

struct UiGlyphAtlas::Impl {
    FT_Library library = nullptr;
    FT_Face faces[2] = {nullptr, nullptr};
    int faceSize[2] = {0, 0};  // the pixel size each face is set to
    std::unordered_map<uint64_t, UiGlyph> glyphs;
    // Glyphs rendered since the last Upload, their bitmaps one after another: the texture is
    // the only whole copy of the atlas.
    struct Pending {
        int x, y, width, height;
        size_t offset;  // into pendingPixels
    };
    std::vector<Pending> pending;
    std::vector<uint8_t> pendingPixels;
    bool clearTexture = true;  // the texture is made, or started over, empty at the next Upload
    // the first shelf starts after the full block
    int shelfX = 2 * padding + solidBlock, shelfY = padding, shelfHeight = solidBlock;
    uint64_t generation = 1;
    unsigned texture = 0;
    bool ready = false;

    bool SetSize(int face, int pixelSize) {
        if (!faces[face]) return false;
        if (faceSize[face] != pixelSize) {
            if (FT_Set_Pixel_Sizes(faces[face], 0, pixelSize) != 0) return false;
            faceSize[face] = pixelSize;
        }
        return true;
    }

    void StartOver() {
        glyphs.clear();
        pending.clear();
        pendingPixels.clear();
        clearTexture = true;
        shelfX = 2 * padding + solidBlock;
        shelfY = padding;
        shelfHeight = solidBlock;
        ++generation;
        Log::Info("ui", "The glyph atlas was full and starts over; texts are laid out again.");
    }

    // A free spot of w x h pixels on the shelves, or false when the atlas is full.
    bool Place(int w, int h, int& x, int& y) {
        if (shelfX + w + padding > atlasSize) {
            shelfX = padding;
            shelfY += shelfHeight + padding;
            shelfHeight = 0;
        }
        if (shelfY + h + padding > atlasSize || w + 2 * padding > atlasSize) return false;
        x = shelfX;
        y = shelfY;
        shelfX += w + padding;
        shelfHeight = std::max(shelfHeight, h);
        return true;
    }

    const UiGlyph* Render(bool bold, int pixelSize, char32_t codePoint) {
        const int face = bold ? 1 : 0;
        if (!SetSize(face, pixelSize)) return nullptr;
        if (FT_Load_Char(faces[face], codePoint, FT_LOAD_RENDER) != 0) return nullptr;
        const FT_GlyphSlot slot = faces[face]->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
        int x = 0, y = 0;
        if (!Place(w, h, x, y)) {
            StartOver();
            if (!Place(w, h, x, y)) return nullptr;
        }
        pending.push_back({x, y, w, h, pendingPixels.size()});
        for (int row = 0; row < h; ++row)
            pendingPixels.insert(pendingPixels.end(), bitmap.buffer + row * bitmap.pitch,
                                 bitmap.buffer + row * bitmap.pitch + w);
        UiGlyph g;
        g.u0 = float(x) / atlasSize;
        g.v0 = float(y) / atlasSize;
        g.u1 = float(x + w) / atlasSize;
        g.v1 = float(y + h) / atlasSize;
        g.width = w;
        g.height = h;
        g.bearingX = slot->bitmap_left;
        g.bearingY = slot->bitmap_top;
        g.advance = slot->advance.x / 64.0f;
        return &glyphs.emplace(GlyphKey(bold, pixelSize, codePoint), g).first->second;
    }
};

UiGlyphAtlas::UiGlyphAtlas() : impl(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl->library) != 0) {
        Log::Error("ui", "FreeType could not start; interface texts will not be drawn.");
        return;
    }
    const char* files[2] = {regularFont, boldFont};
    impl->ready = true;
    for (int i = 0; i < 2; ++i)
        if (FT_New_Face(impl->library, files[i], 0, &impl->faces[i]) != 0) {
            impl->faces[i] = nullptr;
            impl->ready = false;
            Log::Error("ui",
                       "The font {} could not be opened; install fonts-dejavu-core to see "
                       "interface texts.",
                       files[i]);
        }
}

UiGlyphAtlas::~UiGlyphAtlas() {
    if (impl->texture) glDeleteTextures(1, &impl->texture);
    for (FT_Face face : impl->faces)
        if (face) FT_Done_Face(face);
    if (impl->library) FT_Done_FreeType(impl->library);
}

bool UiGlyphAtlas::Ready() const {
    return impl->ready;
}

const UiGlyph* UiGlyphAtlas::Get(bool bold, int pixelSize, char32_t codePoint) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    if (auto it = impl->glyphs.find(GlyphKey(bold, pixelSize, codePoint)); it != impl->glyphs.end())
        return &it->second;
    return impl->Render(bold, pixelSize, codePoint);
}

UiFaceMetrics UiGlyphAtlas::Metrics(bool bold, int pixelSize) {
    const int face = bold ? 1 : 0;
    if (!impl->SetSize(face, std::clamp(pixelSize, 1, 1024)))
        return {float(pixelSize) * 0.8f, float(pixelSize) * 1.2f};
    const FT_Size_Metrics& m = impl->faces[face]->size->metrics;
    return {m.ascender / 64.0f, m.height / 64.0f};
}

uint64_t UiGlyphAtlas::Generation() const {
    return impl->generation;
}

unsigned UiGlyphAtlas::Texture() const {
    return impl->texture;
}

glm::vec2 UiGlyphAtlas::SolidUv() {
    return glm::vec2(float(padding) + float(solidBlock) / 2) / float(atlasSize);
}

void UiGlyphAtlas::Upload() {
    Impl& d = *impl;
    if (!d.clearTexture && d.pending.empty()) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!d.texture) {
        glGenTextures(1, &d.texture);
        glBindTexture(GL_TEXTURE_2D, d.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // read as white with the coverage as alpha, so that a sprite shader draws glyphs too
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    glBindTexture(GL_TEXTURE_2D, d.texture);
    if (d.clearTexture) {
        // the padding between glyphs must read as empty, and a new texture's pixels are undefined
        const std::vector<uint8_t> empty(size_t(atlasSize) * atlasSize, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize, atlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     empty.data());
        const std::vector<uint8_t> full(size_t(solidBlock) * solidBlock, 255);
        glTexSubImage2D(GL_TEXTURE_2D, 0, padding, padding, solidBlock, solidBlock, GL_RED,
                        GL_UNSIGNED_BYTE, full.data());
        d.clearTexture = false;
    }
    for (const Impl::Pending& p : d.pending)
        glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.width, p.height, GL_RED, GL_UNSIGNED_BYTE,
                        d.pendingPixels.data() + p.offset);
    d.pending.clear();
    d.pendingPixels.clear();
    if (d.pendingPixels.capacity() > kKeptPendingBytes) d.pendingPixels.shrink_to_fit();
}

}  // namespace engine
