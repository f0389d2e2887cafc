#include "content/bikes/SegmentDisplay.h"

#include <array>
#include <cstdint>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"

namespace content {

namespace {

// Segments a to g as bits 0 to 6: top, top right, bottom right, bottom, bottom left, top left,
// middle. The last entry is '-'.
constexpr std::array<uint8_t, 11> kSegments{0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d,
                                            0x7d, 0x07, 0x7f, 0x6f, 0x40};
constexpr glm::vec4 kLit{1.0f, 1.0f, 1.0f, 1.0f};

// A flat rectangle from (x0, z0) to (x1, z1) facing +y.
void Bar(engine::MeshBuilder& b, float x0, float z0, float x1, float z1) {
    b.AddQuad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, kLit);
}

std::shared_ptr<engine::Mesh> Glyph(uint8_t segments, float h) {
    const float w = 0.56f * h, t = 0.14f * h, hw = 0.5f * w, hh = 0.5f * h, g = 0.1f * t;
    engine::MeshBuilder b;
    // horizontal bars at the top, bottom and middle; vertical ones in the four quarters
    const float rows[3] = {hh - t, -hh, -0.5f * t};
    const int rowBits[3] = {0, 3, 6};
    for (int i = 0; i < 3; ++i)
        if (segments & (1 << rowBits[i])) Bar(b, -hw + t, rows[i], hw - t, rows[i] + t);
    const struct {
        int bit;
        float x, z0, z1;
    } columns[] = {{1, hw - t, g, hh - g},
                   {2, hw - t, -hh + g, -g},
                   {4, -hw, -hh + g, -g},
                   {5, -hw, g, hh - g}};
    for (const auto& c : columns)
        if (segments & (1 << c.bit)) Bar(b, c.x, c.z0, c.x + t, c.z1);
    return b.Build("segment glyph");
}

}  // namespace

std::shared_ptr<const SegmentDisplay::Glyphs> SegmentDisplay::MakeGlyphs(float height) {
    auto glyphs = std::make_shared<Glyphs>();
    for (uint8_t segments : kSegments) glyphs->push_back(Glyph(segments, height));
    return glyphs;
}

void SegmentDisplay::Refresh() {
    if (!source || !glyphs || source->Version() == shownVersion) return;
    shownVersion = source->Version();
    const std::string& text = source->GetText();
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i]) continue;
        // right-aligned: the last cell takes the last character
        const size_t fromEnd = cells.size() - 1 - i;
        const char c = fromEnd < text.size() ? text[text.size() - 1 - fromEnd] : ' ';
        std::shared_ptr<engine::Mesh> glyph;
        if (c >= '0' && c <= '9') glyph = (*glyphs)[static_cast<size_t>(c - '0')];
        if (c == '-') glyph = glyphs->back();
        cells[i]->SetMesh(std::move(glyph));
    }
}

std::string SegmentDisplay::Shown() const {
    std::string shown;
    for (const auto& cell : cells) {
        char c = ' ';
        for (size_t g = 0; cell && glyphs && g < glyphs->size(); ++g)
            if (cell->GetMesh() == (*glyphs)[g]) c = g < 10 ? static_cast<char>('0' + g) : '-';
        shown += c;
    }
    return shown;
}

}  // namespace content
