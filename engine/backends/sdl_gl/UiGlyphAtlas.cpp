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

uint64_t GlyphKey(bool bold, int pixelSize, char32_t codePoint) {
    return (uint64_t(bold) << 63) | (uint64_t(pixelSize & 0xffff) << 32) | uint64_t(codePoint);
}
}  // namespace

struct UiGlyphAtlas::Impl {
    FT_Library library = nullptr;
    FT_Face faces[2] = {nullptr, nullptr};
    int faceSize[2] = {0, 0};  // the pixel size each face is set to
    std::unordered_map<uint64_t, UiGlyph> glyphs;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(atlasSize) * atlasSize);
    int shelfX = padding, shelfY = padding, shelfHeight = 0;
    int dirtyTop = atlasSize, dirtyBottom = 0;  // rows to upload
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
        std::fill(pixels.begin(), pixels.end(), 0);
        shelfX = shelfY = padding;
        shelfHeight = 0;
        dirtyTop = 0;
        dirtyBottom = atlasSize;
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
        for (int row = 0; row < h; ++row)
            std::copy_n(bitmap.buffer + row * bitmap.pitch, w,
                        &pixels[size_t(y + row) * atlasSize + x]);
        dirtyTop = std::min(dirtyTop, y);
        dirtyBottom = std::max(dirtyBottom, y + h);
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

void UiGlyphAtlas::Upload() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!impl->texture) {
        glGenTextures(1, &impl->texture);
        glBindTexture(GL_TEXTURE_2D, impl->texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize, atlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     impl->pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        impl->dirtyTop = atlasSize;
        impl->dirtyBottom = 0;
        return;
    }
    if (impl->dirtyTop >= impl->dirtyBottom) return;
    glBindTexture(GL_TEXTURE_2D, impl->texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, impl->dirtyTop, atlasSize,
                    impl->dirtyBottom - impl->dirtyTop, GL_RED, GL_UNSIGNED_BYTE,
                    &impl->pixels[size_t(impl->dirtyTop) * atlasSize]);
    impl->dirtyTop = atlasSize;
    impl->dirtyBottom = 0;
}

}  // namespace engine
