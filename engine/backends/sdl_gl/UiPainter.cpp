// The interface pass.
//
// [SECTIONS]
//   Shaders and vertex format
//   Sprite textures
//   Text layout (UTF-8, wrapping, alignment) cached per Text
//   Emitting images (simple, filled, radial) and particles
//   The tree walk (canvas order, groups, masks, pressed buttons)
//   Batches and GL submission (full-screen plain colours handed to the 3D pass)

#include "engine/backends/sdl_gl/UiPainter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/sdl_gl/GlProgramCache.h"
#include "engine/backends/sdl_gl/ScreenRects.h"
#include "engine/backends/sdl_gl/UiGlyphAtlas.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticleEmitter.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

namespace {

// ---- Shaders and vertex format ----

struct Vertex {
    float x, y;  // pixels, origin bottom left
    float u, v;
    uint8_t r, g, b, a;
};

// What a batch's fragments do: a plain colour, a sprite times the colour, or the colour with the
// glyph atlas's coverage as alpha. Glyphs use the sprites' program: the atlas reads as white
// with its coverage as alpha (see UiGlyphAtlas).
enum Mode : int { Solid = 0, Sprite = 1, Glyph = 2 };
enum Program : int { Plain = 0, Textured = 1 };

const char* vertexSource = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Plain colour and textured apart: the software rasterizer pays for every texture fetch a shader
// contains, even on a branch not taken. A third program for glyphs would cost the first frame
// that shows text the compile of one more vertex stage, so glyphs share the textured one.
const char* fragmentHeader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uTint;  // what later full-screen colours, drawn by the 3D pass, make of this one
out vec4 outColor;
)";
const char* fragmentBodies[2] = {
    "void main() { outColor = vColor; ",
    "void main() { outColor = texture(uTexture, vUv) * vColor; ",
};
const char* fragmentEnd = "outColor.rgb = uTint.rgb + uTint.a * outColor.rgb; }\n";

struct Batch {
    Mode mode;
    GLuint texture;      // Sprite batches only
    int first, count;    // vertices, in the order they are drawn (see OrderVertices)
    int firstPrimitive;  // the first primitive emitted once the batch was begun
    glm::ivec4 scissor;  // x, y, width, height in pixels
    // A plain colour across the screen's width, alone in its batch: the 3D pass can lay it
    // over the view's rows [coverRows.x, coverRows.y) instead (see ViewCover).
    bool cover = false;
    glm::vec4 coverColor{0.0f};
    glm::ivec2 coverRows{0};
    glm::vec2 low{0.0f}, high{0.0f};  // the corners of its vertices' bounds, px
    // Some quad of a Sprite batch draws its picture smaller than its texels, so the batch reads
    // the picture's mip levels; otherwise its first level alone (see unfilteredSampler).
    bool shrunk = false;
    // What the covers drawn after this batch make of its colours, band by band, when they are
    // left to the 3D pass: the same operation that they are on the view, since both lie under
    // them. [firstBand, firstBand + bandCount) of the painter's batchBands.
    int firstBand = 0, bandCount = 0;
};

// A quad or triangle as it was emitted: `count` vertices from `first` of the emitted ones, all
// drawn with `batch`, touching no pixel outside `box`.
struct Primitive {
    int batch;
    int first, count;
    PixelRect box;
};

// A large opaque plain quad: nothing drawn before it shows through `rect`, neither the view nor
// the batches before `batch`, its own.
struct Occluder {
    PixelRect rect;
    int batch;
};

struct TextCache {
    uint64_t version = 0;
    uint64_t generation = 0;
    int pixelSize = 0;
    glm::vec2 size{0.0f};
    uint64_t usedFrame = 0;
    struct Quad {
        glm::vec2 min, max;      // element units, relative to the rectangle's lower left
        glm::vec2 uvMin, uvMax;  // uvMin is the glyph's top left in the atlas
    };
    std::vector<Quad> quads;
};

// One line of a text layout: its quads [first, last) and its width in pixels. Words break at
// spaces when the text wraps.
struct Line {
    size_t first, last;
    float width;
};

// Where the next glyph of a layout goes, and where its line and its last word began.
struct Pen {
    float x = 0;                // pixels from the line's left
    float lineWidth = 0;        // pixels, to the line's last visible glyph
    size_t lineStart = 0;       // the line's first quad
    size_t wordStart = 0;       // the first quad of the word being written
    float atWord = 0;           // pen position where that word begins
    float widthBeforeWord = 0;  // the line's width before it
};

struct SpriteTexture {
    GLuint texture = 0;
    uint64_t version = 0;
    int width = 1, height = 1;
    int border = 0;        // pixels, for sliced images
    bool missing = false;  // no picture has the name: drawn as its colour, looked up once
    // The opaque middle of the picture in one colour (u, v of its top left, then its bottom
    // right; empty when it has none): a large image may draw it as a plain colour.
    glm::vec4 interior{0.0f};
    glm::u8vec4 interiorColour{255};
};

// Next code point of a UTF-8 string; malformed bytes read as U+FFFD.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : -1;
    if (extra < 0 || i + extra > s.size()) return 0xfffd;
    char32_t cp = c & (0x3f >> extra);
    for (int k = 0; k < extra; ++k) {
        if ((byte(i) & 0xc0) != 0x80) return 0xfffd;
        cp = (cp << 6) | (byte(i++) & 0x3f);
    }
    return cp;
}

glm::u8vec4 ToBytes(glm::vec4 c) {
    c = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    return glm::u8vec4(c);
}

// The next level down of an RGBA picture: each pixel the mean of the 2 x 2 above it (the last
// row or column of an odd size counted twice).
std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& rgba, int width, int height) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<uint8_t> out(size_t(w) * h * 4);
    const auto at = [&](int x, int y, int c) {
        return int(
            rgba[(size_t(std::min(y, height - 1)) * width + std::min(x, width - 1)) * 4 + c]);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                                at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
                out[(size_t(y) * w + x) * 4 + c] = uint8_t((sum + 2) / 4);
            }
    return out;
}

// An opaque quad this large is worth drawing around: a smaller one would break the draws under it
// into more pieces than it spares pixels.
bool WorthCuttingAround(const PixelRect& r) {
    constexpr int kLeast = 200;  // px a side
    return r.Width() >= kLeast && r.Height() >= kLeast;
}

PixelRect ScissorRect(glm::ivec4 scissor) {
    return {scissor.x, scissor.y, scissor.x + scissor.z, scissor.y + scissor.w};
}

// The rows whose pixel centres lie in [low, high), as the rasteriser fills them.
glm::ivec2 RowsOf(float low, float high) {
    return {int(std::ceil(low - 0.5f)), int(std::ceil(high - 0.5f))};
}

// Whether every pixel is opaque white: such a picture times a colour is the colour itself.
bool PlainWhite(const SpritePicture& picture) {
    return std::all_of(picture.rgba.begin(), picture.rgba.end(),
                       [](uint8_t v) { return v == 255; });
}

// Every mipmap level made here: the driver's own mipmap generation draws with a shader of its
// own, and on a software rasteriser compiling that shader costs the first frame about 90 ms.
void UploadWithMipmaps(int width, int height, const std::vector<uint8_t>& rgba) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    std::vector<uint8_t> level = rgba;
    for (int i = 1; width > 1 || height > 1; ++i) {
        level = HalfSize(level, width, height);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
    }
}

}  // namespace

struct UiPainter::Impl {
    bool initialized = false;
    bool failed = false;
    GLuint programs[2] = {0, 0};  // by Program, each built when a batch first needs it
    GLint screenUniforms[2] = {-1, -1};
    uint64_t screenSetFrame[2] = {0, 0};  // the frame each program was last told the size
    GLint tintUniforms[2] = {-1, -1};
    ViewTint programTints[2];  // the tint each program was last given
    bool prepared = false;     // a frame is laid out and not yet submitted
    GLuint vao = 0, vbo = 0, white = 0;
    // Reads a picture's first level only. GL filters a picture drawn at least at its own size
    // from that level anyway, so this changes no pixel; a software rasteriser's fetch without
    // the mip levels' sums costs a fraction of one with them.
    GLuint unfilteredSampler = 0;
    GLuint boundSampler = 0;
    std::unordered_map<GLuint, glm::vec2> texels;  // each sprite texture's size
    SpriteTexture whiteSprite;                     // solid colour
    size_t vboCapacity = 0;
    UiGlyphAtlas atlas;
    std::vector<Vertex> vertices;  // as emitted
    std::vector<Vertex> ordered;   // batch by batch, as drawn
    std::vector<Primitive> primitives;
    std::vector<Batch> batches;
    std::vector<ViewBand> batchBands;  // the bands each batch lies in, see Batch
    static constexpr size_t kMaxOccluders = 16;
    std::vector<Occluder> occluders;  // by batch, first to last
    std::vector<Canvas*> canvases;
    std::vector<Line> lines;  // scratch of Layout, kept so a changing text allocates nothing
    std::unordered_map<std::string, SpriteTexture> sprites;
    std::unordered_map<uint64_t, TextCache> texts;
    glm::ivec4 screenScissor{0};
    ViewBands viewCover;  // what every cover of the frame makes of the 3D view
    int width = 0, height = 0;
    glm::ivec4 scissor{0};
    float canvasScale = 1;  // pixels per canvas unit of the canvas being drawn
    uint64_t frame = 0;
    int drawCalls = 0, quads = 0, layouts = 0;

    ~Impl() {
        for (auto& [name, s] : sprites)
            if (s.texture != white) glDeleteTextures(1, &s.texture);
        if (white) glDeleteTextures(1, &white);
        if (unfilteredSampler) glDeleteSamplers(1, &unfilteredSampler);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
        for (GLuint program : programs)
            if (program) glDeleteProgram(program);
    }

    bool Initialize();
    /// The program a batch of `mode` is drawn with this frame.
    Program ProgramFor(Mode mode) const;
    bool UseProgram(Program program, int width, int height);
    const SpriteTexture& SpriteFor(const std::string& name);
    const TextCache& Layout(const Text& text, glm::vec2 size);
    void PlaceGlyphs(const Text& text, int pixelSize, float maxWidth,
                     std::vector<TextCache::Quad>& quads);
    void NewLine(Pen& pen, size_t quadCount);
    void MoveWordToNewLine(Pen& pen, std::vector<TextCache::Quad>& quads);
    void AddGlyph(const UiGlyph& g, bool space, Pen& pen, std::vector<TextCache::Quad>& quads);
    void AlignLines(const Text& text, const UiFaceMetrics& metrics, int pixelSize, glm::vec2 size,
                    std::vector<TextCache::Quad>& quads) const;
    float FirstBaseline(int row, const UiFaceMetrics& metrics, int pixelSize, float heightPx) const;
    int BatchFor(Mode mode, GLuint texture, const PixelRect& box);
    bool DrawnOverLater(int batch, const PixelRect& box) const;
    void AddPrimitive(std::span<const Vertex> corners, GLuint texture, Mode mode, bool shrunk);
    void Append(int batch, std::span<const Vertex> corners, const PixelRect& box, glm::vec2 low,
                glm::vec2 high);
    void OrderVertices();
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::u8vec4 c,
                 GLuint texture, Mode mode);
    bool Shrinks(glm::vec2 size, glm::vec2 uvSpan, GLuint texture) const;
    float TexelsPerPixel(glm::vec2 size, glm::vec2 uvSpan, GLuint texture) const;
    bool MiddleIsPlain(const SpriteTexture& sprite, glm::vec4 uv, glm::vec2 size) const;
    bool ShowsNothing(glm::vec2 min, glm::vec2 max, uint8_t alpha) const;
    void AddOccluder(glm::vec2 min, glm::vec2 max);
    void DrawSliced(const SpriteTexture& sprite, float scale, const UiRect& rect,
                    const UiMapping& mapping, glm::u8vec4 c);
    bool DrawsAroundInterior(const SpriteTexture& sprite, const UiRect& px, glm::u8vec4 c) const;
    void DrawAroundInterior(const SpriteTexture& sprite, const UiRect& rect,
                            const UiMapping& mapping, glm::u8vec4 c);
    void DrawImage(const Image& image, const UiRect& rect, const UiMapping& mapping,
                   glm::vec4 color);
    void DrawRadial(const Image& image, const UiRect& rect, const UiMapping& mapping, glm::u8vec4 c,
                    GLuint tex);
    void DrawText(const Text& text, const UiRect& rect, const UiMapping& mapping, glm::vec4 color);
    void DrawParticles(const UiParticleEmitter& emitter, float alpha);
    void DrawFocusFrame(const Button& button, const UiRect& rect, const UiMapping& mapping,
                        float alpha);
    void Visit(SceneObject& object, Canvas& canvas, const UiRect& parentRect,
               const UiMapping& parentMapping, glm::ivec4 clip, float alpha);
    bool SpansScreen(glm::vec2 min, glm::vec2 max) const;
    void TintUnderCovers();
    void CutViewHoles();
    /// Gives the program in use the tint of what it draws next.
    void SetTint(int program, const ViewTint& tint);
    /// Binds a Textured batch's texture, and the sampler its quads' sizes allow.
    void BindTexture(const Batch& b);
    void Submit(bool folded);
    void DrawBatch(int index, int program, bool folded);
    void PruneTexts();
};

// ---- Setup ----

bool UiPainter::Impl::Initialize() {
    initialized = true;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);

    const uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    whiteSprite.texture = white;
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenSamplers(1, &unfilteredSampler);
    glSamplerParameteri(unfilteredSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(unfilteredSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(unfilteredSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(unfilteredSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    vertices.reserve(6 * 2048);
    ordered.reserve(6 * 2048);
    primitives.reserve(2048);
    batches.reserve(64);
    batchBands.reserve(64);
    occluders.reserve(kMaxOccluders);
    canvases.reserve(8);
    return true;
}

// A software rasteriser compiles a program's code on its first draw, and its fragment code again
// for each kind of texture (format, filtering) the program first samples. So the first frame (the
// title card) draws its plain colours with the textured program through the glyph atlas's full
// block: one program, and the glyphs' kind of texture, instead of a second program of its own.
// From the second frame on they draw without a texture fetch per pixel.
Program UiPainter::Impl::ProgramFor(Mode mode) const {
    return mode == Solid && frame > 1 ? Plain : Textured;
}

// Both programs on the same vertex stage, each built the first time a batch needs it.
bool UiPainter::Impl::UseProgram(Program program, int width, int height) {
    if (!programs[program]) {
        const std::string source =
            std::string(fragmentHeader) + fragmentBodies[program] + fragmentEnd;
        programs[program] = GlProgramCache::Build(vertexSource, source, "ui", "interface");
        if (!programs[program]) {
            Log::Error("ui",
                       "The interface shaders could not be built; the interface will not be "
                       "drawn.");
            failed = true;
            return false;
        }
        glUseProgram(programs[program]);
        screenUniforms[program] = glGetUniformLocation(programs[program], "uScreen");
        glUniform1i(glGetUniformLocation(programs[program], "uTexture"), 0);
        tintUniforms[program] = glGetUniformLocation(programs[program], "uTint");
        programTints[program] = ViewTint{};
        SetTint(program, ViewTint{});
    }
    glUseProgram(programs[program]);
    if (screenSetFrame[program] != frame) {
        glUniform2f(screenUniforms[program], float(width), float(height));
        screenSetFrame[program] = frame;
    }
    return true;
}

// ---- Sprite textures ----

// The largest rectangle about the picture's centre whose texels, and the neighbours a filtered
// fetch inside it reaches, are all opaque and of the centre's colour, `colour`; in u, v (v down),
// empty when there is none.
glm::vec4 PlainInterior(const SpritePicture& picture, glm::u8vec4& colour) {
    const int w = picture.width, h = picture.height;
    const uint8_t* centre = &picture.rgba[(size_t(h / 2) * w + w / 2) * 4];
    colour = {centre[0], centre[1], centre[2], centre[3]};
    if (colour.w != 255) return glm::vec4(0.0f);
    std::vector<int> other(size_t(w + 1) * (h + 1), 0);  // texels of another colour in [0,x)x[0,y)
    const auto at = [&](int x, int y) -> int& { return other[size_t(y) * (w + 1) + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool same =
                std::equal(centre, centre + 4, &picture.rgba[(size_t(y) * w + x) * 4]);
            at(x + 1, y + 1) = at(x, y + 1) + at(x + 1, y) - at(x, y) + (same ? 0 : 1);
        }
    const auto clean = [&](int x0, int y0, int x1, int y1) {
        x0 = std::max(x0 - 1, 0), y0 = std::max(y0 - 1, 0);
        x1 = std::min(x1 + 1, w), y1 = std::min(y1 + 1, h);
        return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0) == 0;
    };
    glm::vec4 best{0.0f};
    int bestArea = 0;
    for (int a = 1; a <= w / 2; ++a)
        for (int b = 1; b <= h / 2; ++b) {
            const int x0 = w / 2 - a, x1 = w / 2 + a, y0 = h / 2 - b, y1 = h / 2 + b;
            if (4 * a * b <= bestArea || !clean(x0, y0, x1, y1)) continue;
            bestArea = 4 * a * b;
            best = {float(x0) / w, float(y0) / h, float(x1) / w, float(y1) / h};
        }
    return best;
}

const SpriteTexture& UiPainter::Impl::SpriteFor(const std::string& name) {
    if (name.empty()) return whiteSprite;
    auto it = sprites.find(name);
    if (it != sprites.end()) {
        // Registered pictures may change; missing ones never appear.
        const SpritePicture* picture = it->second.missing ? nullptr : Sprites::Find(name);
        if (!picture || picture->version == it->second.version) return it->second;
    }
    const SpritePicture* picture = Sprites::Find(name);
    if (!picture) {
        Log::Warning("ui", "No sprite is named '{}'; the image draws its colour instead.", name);
        SpriteTexture& s = sprites[name] = whiteSprite;  // reported once, not every frame
        s.missing = true;
        return s;
    }
    SpriteTexture& s = sprites[name];
    if (PlainWhite(*picture)) {
        // Drawn as a solid colour: the same pixels without a texture fetch for each of them.
        if (s.texture && s.texture != white) {
            texels.erase(s.texture);
            glDeleteTextures(1, &s.texture);
        }
        s = whiteSprite;
        s.version = picture->version;
        s.width = picture->width;
        s.height = picture->height;
        s.border = picture->border;
        return s;
    }
    if (!s.texture || s.texture == white) glGenTextures(1, &s.texture);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    if (picture->mipmaps) {
        UploadWithMipmaps(picture->width, picture->height, picture->rgba);
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, picture->rgba.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    picture->mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    s.version = picture->version;
    s.width = picture->width;
    s.height = picture->height;
    s.border = picture->border;
    s.interior = PlainInterior(*picture, s.interiorColour);
    texels[s.texture] = glm::vec2(s.width, s.height);
    return s;
}

// ---- Text layout ----

// Lays the string out in the element's own units, relative to its rectangle's lower left. The
// glyphs are rendered at the text's size in pixels on this canvas (so they stay sharp at any
// resolution); a scale animation on the element scales the quads, not the glyphs.
const TextCache& UiPainter::Impl::Layout(const Text& text, glm::vec2 size) {
    TextCache& cache = texts[text.InstanceId()];
    cache.usedFrame = frame;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.FontSize() * canvasScale)));
    if (cache.version == text.Version() && cache.pixelSize == pixelSize && cache.size == size &&
        cache.generation == atlas.Generation())
        return cache;
    ++layouts;
    // A glyph that no longer fits makes the atlas start over, and the glyphs placed before it
    // lose their place in it: such a layout is made once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t generation = atlas.Generation();
        const float toUnits = 1.0f / canvasScale;
        const UiFaceMetrics metrics = atlas.Metrics(text.Bold(), pixelSize);
        PlaceGlyphs(text, pixelSize, size.x / toUnits, cache.quads);
        if (atlas.Generation() != generation) continue;  // the atlas started over mid-way
        AlignLines(text, metrics, pixelSize, size, cache.quads);
        break;
    }
    cache.version = text.Version();
    cache.pixelSize = pixelSize;
    cache.size = size;
    cache.generation = atlas.Generation();
    return cache;
}

// Writes the glyphs left to right in pixels, every line on a baseline at 0, and records the
// lines: a new one at each '\n' and, when the text wraps, before a word that would reach past
// `maxWidth`. Words break at spaces.
void UiPainter::Impl::PlaceGlyphs(const Text& text, int pixelSize, float maxWidth,
                                  std::vector<TextCache::Quad>& quads) {
    quads.clear();
    lines.clear();
    Pen pen;
    const std::string& s = text.GetText();
    for (size_t i = 0; i < s.size();) {
        const char32_t cp = NextCodePoint(s, i);
        if (cp == '\n') {
            NewLine(pen, quads.size());
            continue;
        }
        const UiGlyph* g = atlas.Get(text.Bold(), pixelSize, cp);
        if (!g) continue;
        if (cp == ' ') {
            pen.wordStart = quads.size();
            pen.atWord = pen.x + g->advance;
            pen.widthBeforeWord = pen.lineWidth;
        } else if (text.Wrap() && pen.x + g->advance > maxWidth && pen.wordStart > pen.lineStart) {
            MoveWordToNewLine(pen, quads);
        }
        AddGlyph(*g, cp == ' ', pen, quads);
    }
    lines.push_back({pen.lineStart, quads.size(), pen.lineWidth});
}

void UiPainter::Impl::NewLine(Pen& pen, size_t quadCount) {
    lines.push_back({pen.lineStart, quadCount, pen.lineWidth});
    pen.lineStart = pen.wordStart = quadCount;
    pen.x = pen.lineWidth = pen.atWord = 0;
}

// The word being written goes to the start of a new line, and the pen with it.
void UiPainter::Impl::MoveWordToNewLine(Pen& pen, std::vector<TextCache::Quad>& quads) {
    lines.push_back({pen.lineStart, pen.wordStart, pen.widthBeforeWord});
    const float shift = pen.atWord;
    pen.lineWidth -= shift;
    for (size_t k = pen.wordStart; k < quads.size(); ++k) {
        quads[k].min.x -= shift;
        quads[k].max.x -= shift;
    }
    pen.x -= shift;
    pen.lineStart = pen.wordStart;
    pen.atWord = 0;
}

void UiPainter::Impl::AddGlyph(const UiGlyph& g, bool space, Pen& pen,
                               std::vector<TextCache::Quad>& quads) {
    TextCache::Quad q;
    q.min = {pen.x + g.bearingX, float(g.bearingY - g.height)};
    q.max = {pen.x + g.bearingX + g.width, float(g.bearingY)};
    q.uvMin = {g.u0, g.v0};
    q.uvMax = {g.u1, g.v1};
    pen.x += g.advance;
    if (!space) pen.lineWidth = pen.x;
    if (g.width > 0 && g.height > 0) quads.push_back(q);
    // Spaces leave no quad: a line's width is measured to its last visible glyph.
    if (space) pen.wordStart = quads.size();
}

// Moves the placed lines into the rectangle of `size` element units: each line horizontally, the
// block of lines vertically; then turns pixels into element units.
void UiPainter::Impl::AlignLines(const Text& text, const UiFaceMetrics& metrics, int pixelSize,
                                 glm::vec2 size, std::vector<TextCache::Quad>& quads) const {
    const int anchor = static_cast<int>(text.Alignment());
    const int column = anchor % 3,
              row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float toUnits = 1.0f / canvasScale;
    const float heightPx = size.y / toUnits, widthPx = size.x / toUnits;
    const float firstBaseline = FirstBaseline(row, metrics, pixelSize, heightPx);
    for (size_t l = 0; l < lines.size(); ++l) {
        const float baseline = firstBaseline - metrics.lineHeight * l;
        float left = 0;
        if (column == 1) left = (widthPx - lines[l].width) * 0.5f;
        if (column == 2) left = widthPx - lines[l].width;
        for (size_t k = lines[l].first; k < lines[l].last; ++k) {
            auto& q = quads[k];
            q.min = (q.min + glm::vec2(left, baseline)) * toUnits;
            q.max = (q.max + glm::vec2(left, baseline)) * toUnits;
        }
    }
}

// Upper: the first line's ascender touches the top. Middle: the capitals of the block are centred
// (the ascender leaves room for accents, which would make texts sit low). Lower: the last line's
// descenders touch the bottom.
float UiPainter::Impl::FirstBaseline(int row, const UiFaceMetrics& metrics, int pixelSize,
                                     float heightPx) const {
    const float capHeight = 0.73f * pixelSize, descent = metrics.lineHeight - metrics.ascender;
    const float below = metrics.lineHeight * (lines.size() - 1);  // first baseline to last
    if (row == 1) return (heightPx - capHeight + below) * 0.5f;
    if (row == 2) return descent + below;
    return heightPx - metrics.ascender;
}

void UiPainter::Impl::PruneTexts() {
    // Texts that were not drawn for a few seconds (destroyed, hidden) give their layout back.
    if (frame % 600 != 0) return;
    std::erase_if(texts,
                  [this](const auto& entry) { return frame - entry.second.usedFrame > 600; });
}

// ---- Emitting ----

// A primitive joins the latest batch it may join without changing a pixel: one that draws the
// same way (mode, texture, scissor), with nothing of the batches after it under the primitive.
// Blending only reads the pixel a fragment lands on, so draws that touch no pixel in common may
// go in either order; the row of garage buttons then draws its backgrounds, pictures and names
// in a few draws instead of three a button. A cover stays alone and nothing moves across one.
int UiPainter::Impl::BatchFor(Mode mode, GLuint texture, const PixelRect& box) {
    constexpr int kLookBack = 12;  // batches
    const int last = static_cast<int>(batches.size()) - 1;
    for (int i = last; i >= 0 && i > last - kLookBack; --i) {
        const Batch& b = batches[size_t(i)];
        if (b.cover) break;
        if (b.mode != mode || b.texture != texture || b.scissor != scissor) continue;
        // an earlier batch of the same kind lies under everything this one's blockers cover
        if (i == last || !DrawnOverLater(i, box)) return i;
        break;
    }
    batches.push_back({.mode = mode,
                       .texture = texture,
                       .first = 0,
                       .count = 0,
                       .firstPrimitive = static_cast<int>(primitives.size()),
                       .scissor = scissor,
                       .low = glm::vec2(float(box.x1), float(box.y1)),
                       .high = glm::vec2(float(box.x0), float(box.y0))});
    return last + 1;
}

// Whether a primitive of a batch drawn after `batch` touches a pixel of `box`.
bool UiPainter::Impl::DrawnOverLater(int batch, const PixelRect& box) const {
    constexpr size_t kMostLooked = 512;  // primitives; past them, assume so
    const size_t from = size_t(batches[size_t(batch)].firstPrimitive);
    if (primitives.size() - from > kMostLooked) return true;
    for (size_t i = from; i < primitives.size(); ++i)
        if (primitives[i].batch > batch && !primitives[i].box.Meet(box).Empty()) return true;
    return false;
}

void UiPainter::Impl::AddPrimitive(std::span<const Vertex> corners, GLuint texture, Mode mode,
                                   bool shrunk) {
    glm::vec2 low{corners[0].x, corners[0].y}, high = low;
    for (const Vertex& v : corners) {
        low = glm::min(low, glm::vec2(v.x, v.y));
        high = glm::max(high, glm::vec2(v.x, v.y));
    }
    const PixelRect box = PixelRect::Around(low.x, low.y, high.x, high.y);
    const int index = BatchFor(mode, texture, box);
    Append(index, corners, box, low, high);
    batches[size_t(index)].shrunk |= shrunk;
}

// Puts a primitive with these corners, lying in `box` and within [low, high] px, into `batch`.
void UiPainter::Impl::Append(int batch, std::span<const Vertex> corners, const PixelRect& box,
                             glm::vec2 low, glm::vec2 high) {
    Batch& b = batches[size_t(batch)];
    primitives.push_back(
        {batch, static_cast<int>(vertices.size()), static_cast<int>(corners.size()), box});
    vertices.insert(vertices.end(), corners.begin(), corners.end());
    b.low = glm::min(b.low, low);
    b.high = glm::max(b.high, high);
    b.count += static_cast<int>(corners.size());
}

// The emitted vertices batch by batch, each batch's in the order they were emitted.
void UiPainter::Impl::OrderVertices() {
    int first = 0;
    for (Batch& b : batches) {
        b.first = first;
        first += b.count;
        b.count = 0;
    }
    ordered.resize(vertices.size());
    for (const Primitive& p : primitives) {
        Batch& b = batches[size_t(p.batch)];
        std::copy_n(vertices.begin() + p.first, p.count, ordered.begin() + b.first + b.count);
        b.count += p.count;
    }
}

void UiPainter::Impl::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                              glm::u8vec4 c, GLuint texture, Mode mode) {
    if (ShowsNothing(min, max, c.w)) return;
    // uvMin is the texture's top left, drawn at the quad's upper left corner
    const glm::vec2 p[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    glm::vec2 t[4] = {
        {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
    if (mode != Sprite) texture = 0;
    if (mode == Solid) std::fill(std::begin(t), std::end(t), UiGlyphAtlas::SolidUv());
    std::array<Vertex, 6> corners;
    int k = 0;
    for (int i : {0, 1, 2, 2, 3, 0})
        corners[size_t(k++)] = {p[i].x, p[i].y, t[i].x, t[i].y, c.x, c.y, c.z, c.w};
    if (mode == Solid && SpansScreen(min, max)) {
        // alone in its batch: the colour as blending would have used it
        batches.push_back({.mode = Solid,
                           .texture = 0,
                           .first = 0,
                           .count = 0,
                           .firstPrimitive = static_cast<int>(primitives.size()),
                           .scissor = scissor,
                           .cover = true,
                           .coverColor = glm::vec4(c) / 255.0f,
                           .coverRows = RowsOf(min.y, max.y),
                           .low = min,
                           .high = min});
        Append(static_cast<int>(batches.size()) - 1, corners,
               PixelRect::Around(min.x, min.y, max.x, max.y), min, max);
    } else {
        AddPrimitive(corners, texture, mode,
                     mode == Sprite && Shrinks(max - min, uvMax - uvMin, texture));
    }
    if (mode == Solid && c.w == 255) AddOccluder(min, max);
    ++quads;
}

// Whether a quad with these corners, in px, and this alpha would leave every pixel as it is:
// blending a fragment of alpha 0 keeps the pixel, and the scissor (a mask's, always within the
// screen's) drops every fragment outside it. Left out, it costs no draw of its own and keeps no
// other quad from joining a batch across it.
bool UiPainter::Impl::ShowsNothing(glm::vec2 min, glm::vec2 max, uint8_t alpha) const {
    const glm::vec2 lo = glm::min(min, max), hi = glm::max(min, max);
    return alpha == 0 ||
           PixelRect::Around(lo.x, lo.y, hi.x, hi.y).Meet(ScissorRect(scissor)).Empty();
}

// Whether a quad of `size` px showing `uvSpan` of the texture shows more than one texel a pixel
// along either axis (a hair over one still reads the first level alone, to the last bit).
bool UiPainter::Impl::Shrinks(glm::vec2 size, glm::vec2 uvSpan, GLuint texture) const {
    constexpr float kSlack = 1.001f;
    return TexelsPerPixel(size, uvSpan, texture) > kSlack;
}

// The most texels a pixel of the quad spans along either axis; unknown textures count as far.
float UiPainter::Impl::TexelsPerPixel(glm::vec2 size, glm::vec2 uvSpan, GLuint texture) const {
    const auto it = texels.find(texture);
    if (it == texels.end()) return 1e9f;
    const glm::vec2 perPixel = glm::abs(uvSpan) * it->second / glm::abs(size);
    return std::max(perPixel.x, perPixel.y);
}

// Called after the quad is in: the quad is the last primitive.
void UiPainter::Impl::AddOccluder(glm::vec2 min, glm::vec2 max) {
    const PixelRect rect = PixelRect::Inside(min.x, min.y, max.x, max.y).Meet(ScissorRect(scissor));
    if (occluders.size() < kMaxOccluders && WorthCuttingAround(rect))
        occluders.push_back({rect, primitives.back().batch});
}

void UiPainter::Impl::DrawImage(const Image& image, const UiRect& rectIn, const UiMapping& mapping,
                                glm::vec4 color) {
    const SpriteTexture& sprite = SpriteFor(image.Sprite());
    const GLuint tex = sprite.texture;
    UiRect rect = rectIn;
    // every way of drawing an image stays inside its rectangle
    const UiRect whole = mapping.Apply(rect);
    if (ShowsNothing(whole.min * canvasScale, whole.max * canvasScale, ToBytes(color).w)) return;
    if (image.type == ImageType::Sliced && sprite.border > 0)
        return DrawSliced(sprite, image.sliceScale, rect, mapping, ToBytes(color));
    if (image.preserveAspect && !image.Sprite().empty()) {
        const float aspect = float(sprite.width) / float(sprite.height);
        glm::vec2 size = rect.Size();
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        rect = {rect.Center() - size * 0.5f, rect.Center() + size * 0.5f};
    }
    const glm::u8vec4 c = ToBytes(color);
    glm::vec2 min = rect.min, max = rect.max, uvMin{0.0f}, uvMax{1.0f};
    if (image.type == ImageType::Filled) {
        const float f = image.FillAmount();
        if (f <= 0) return;
        if (image.fillMethod == FillMethod::Radial360) {
            if (f < 1.0f) return DrawRadial(image, rect, mapping, c, tex);
        } else if (image.fillMethod == FillMethod::Horizontal) {
            if (image.fillOrigin == 1)
                min.x = max.x - rect.Width() * f, uvMin.x = 1.0f - f;
            else
                max.x = min.x + rect.Width() * f, uvMax.x = f;
        } else {
            // v runs down the picture: the bottom of the quad is v = 1
            if (image.fillOrigin == 1)
                min.y = max.y - rect.Height() * f, uvMax.y = f;
            else
                max.y = min.y + rect.Height() * f, uvMin.y = 1.0f - f;
        }
    }
    const UiRect px = mapping.Apply(UiRect{min, max});
    if (image.type != ImageType::Filled && DrawsAroundInterior(sprite, px, c))
        return DrawAroundInterior(sprite, rect, mapping, c);
    AddQuad(px.min * canvasScale, px.max * canvasScale, uvMin, uvMax, c, tex,
            tex == white ? Solid : Sprite);
}

namespace {

// A plain middle of this size in pixels is worth a quad of its own, drawn without a texture
// fetch for each pixel: a button's as much as a panel's, as the plain middles of a row of
// buttons batch together (see BatchFor). Smaller, the quads cost more than the pixels.
bool WorthAPlainMiddle(glm::vec2 size) {
    constexpr float kLeast = 24.0f * 24.0f;  // px
    return size.x * size.y >= kLeast;
}

// The colour `c` makes of an opaque texel, when that is exact in a byte: where either of them is
// full on a channel, the product is the other one to the last bit, and the tint of the band
// after it comes out the same as after the sprite's own program. Nothing otherwise.
std::optional<glm::u8vec4> PlainTimes(glm::u8vec4 texel, glm::u8vec4 c) {
    if (texel.w != 255) return std::nullopt;
    glm::u8vec4 out;
    for (int k = 0; k < 3; ++k) {
        if (texel[k] != 255 && c[k] != 255) return std::nullopt;
        out[k] = texel[k] == 255 ? c[k] : texel[k];
    }
    out.w = c.w;
    return out;
}

}  // namespace

// A picture drawn at least at its own size and large on screen: its plain middle is worth a
// quad of its own, without a texture fetch for each of its pixels. (Smaller, a picture is read
// from its filtered mip levels, whose middle need not be plain.)
bool UiPainter::Impl::DrawsAroundInterior(const SpriteTexture& sprite, const UiRect& px,
                                          glm::u8vec4 c) const {
    const glm::vec2 size = px.Size() * canvasScale;
    const glm::vec2 middle = size * glm::vec2(sprite.interior.z - sprite.interior.x,
                                              sprite.interior.w - sprite.interior.y);
    return sprite.texture != white && size.x >= float(sprite.width) &&
           size.y >= float(sprite.height) && WorthAPlainMiddle(middle) &&
           PlainTimes(sprite.interiorColour, c).has_value();
}

// The picture stretched over the rectangle as one quad would draw it, in nine: the eight around
// the plain middle from the picture, then the middle in the plain colour.
void UiPainter::Impl::DrawAroundInterior(const SpriteTexture& sprite, const UiRect& rect,
                                         const UiMapping& mapping, glm::u8vec4 c) {
    const glm::vec4 in = sprite.interior;
    const glm::vec2 lo = rect.min, size = rect.Size();
    const float xs[4] = {lo.x, lo.x + size.x * in.x, lo.x + size.x * in.z, rect.max.x};
    const float ys[4] = {lo.y, lo.y + size.y * (1.0f - in.w), lo.y + size.y * (1.0f - in.y),
                         rect.max.y};
    const float us[4] = {0.0f, in.x, in.z, 1.0f};
    const float vs[4] = {1.0f, in.w, in.y, 0.0f};  // v runs down the picture
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1) continue;
            const UiRect px = mapping.Apply(UiRect{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}});
            AddQuad(px.min * canvasScale, px.max * canvasScale, {us[i], vs[j + 1]},
                    {us[i + 1], vs[j]}, c, sprite.texture, Sprite);
        }
    const UiRect middle = mapping.Apply(UiRect{{xs[1], ys[1]}, {xs[2], ys[2]}});
    // DrawsAroundInterior found the middle's colour exact
    AddQuad(middle.min * canvasScale, middle.max * canvasScale, glm::vec2(0.5f), glm::vec2(0.5f),
            *PlainTimes(sprite.interiorColour, c), white, Solid);
}

// Whether the texels a quad of `size` px showing `uv` (u, v of its top left, then its bottom
// right) reads all lie in the picture's plain middle, and the quad is large enough to draw
// apart. A filtered fetch reaches one texel past the quad's own; drawn smaller than its texels
// (to a little over half their size, so that no level past the second is read), three, as each
// texel of the second level sums two of the first.
bool UiPainter::Impl::MiddleIsPlain(const SpriteTexture& sprite, glm::vec4 uv,
                                    glm::vec2 size) const {
    constexpr float kMostShrink = 1.9f;  // texels a pixel
    const glm::vec2 span{uv.z - uv.x, uv.w - uv.y};
    if (TexelsPerPixel(size, span, sprite.texture) > kMostShrink || !WorthAPlainMiddle(size))
        return false;
    // the interior leaves one texel of its colour around it already
    const glm::vec2 reach = Shrinks(size, span, sprite.texture)
                                ? 2.0f / glm::vec2(sprite.width, sprite.height)
                                : glm::vec2(0.0f);
    const glm::vec4 in = sprite.interior;
    return in.x <= uv.x - reach.x && in.y <= uv.y - reach.y && in.z >= uv.z + reach.x &&
           in.w >= uv.w + reach.y;
}

// Nine quads: the corners at their own size (border pixels times `scale`, at most half the
// rectangle), the edges stretched along one axis, the middle along both.
void UiPainter::Impl::DrawSliced(const SpriteTexture& sprite, float scale, const UiRect& rect,
                                 const UiMapping& mapping, glm::u8vec4 c) {
    const glm::vec2 corner = glm::min(glm::vec2(sprite.border * scale), rect.Size() * 0.5f);
    const glm::vec2 uvBorder = glm::vec2(sprite.border) / glm::vec2(sprite.width, sprite.height);
    const float xs[4] = {rect.min.x, rect.min.x + corner.x, rect.max.x - corner.x, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + corner.y, rect.max.y - corner.y, rect.max.y};
    const float us[4] = {0.0f, uvBorder.x, 1.0f - uvBorder.x, 1.0f};
    const float vs[4] = {1.0f, 1.0f - uvBorder.y, uvBorder.y, 0.0f};  // v runs down the picture
    // the middle reads only the picture's plain middle: no texture fetch needed there
    const UiRect middle = mapping.Apply(UiRect{{xs[1], ys[1]}, {xs[2], ys[2]}});
    const std::optional<glm::u8vec4> plain = PlainTimes(sprite.interiorColour, c);
    const bool plainMiddle =
        plain && MiddleIsPlain(sprite, {us[1], vs[2], us[2], vs[1]}, middle.Size() * canvasScale);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j] || (plainMiddle && i == 1 && j == 1))
                continue;
            const UiRect px = mapping.Apply(UiRect{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}});
            AddQuad(px.min * canvasScale, px.max * canvasScale, {us[i], vs[j + 1]},
                    {us[i + 1], vs[j]}, c, sprite.texture,
                    sprite.texture == white ? Solid : Sprite);
        }
    if (plainMiddle)  // last, so the eight around it stay one batch
        AddQuad(middle.min * canvasScale, middle.max * canvasScale, glm::vec2(0.5f),
                glm::vec2(0.5f), *plain, white, Solid);
}

// A radial fill as a fan from the centre, broken at the rectangle's corners so each triangle's
// outer edge lies on one side of the rectangle and the shape is exact.
void UiPainter::Impl::DrawRadial(const Image& image, const UiRect& rect, const UiMapping& mapping,
                                 glm::u8vec4 c, GLuint tex) {
    constexpr float quarter = 1.5707963f;
    const float start = std::array<float, 4>{quarter, 0.0f, -quarter,
                                             2.0f * quarter}[std::clamp(image.fillOrigin, 0, 3)];
    const float sweep = image.FillAmount() * 4.0f * quarter * (image.fillClockwise ? -1.0f : 1.0f);
    const glm::vec2 centre = rect.Center(), half = rect.Size() * 0.5f;
    const auto edge = [&](float a) {
        const glm::vec2 d{std::cos(a), std::sin(a)};
        return centre + d / std::max(std::abs(d.x), std::abs(d.y)) * half;
    };
    const auto uv = [&](glm::vec2 p) {
        const glm::vec2 t = (p - rect.min) / rect.Size();
        return glm::vec2(t.x, 1.0f - t.y);
    };
    const Mode mode = tex == white ? Solid : Sprite;
    const auto triangle = [&](glm::vec2 a, glm::vec2 b, glm::vec2 d) {
        std::array<Vertex, 3> corners;
        for (int k = 0; k < 3; ++k) {
            const glm::vec2 p = k == 0 ? a : k == 1 ? b : d;
            const glm::vec2 at = mapping.Apply(p) * canvasScale;
            const glm::vec2 t = mode == Solid ? UiGlyphAtlas::SolidUv() : uv(p);
            corners[size_t(k)] = {at.x, at.y, t.x, t.y, c.x, c.y, c.z, c.w};
        }
        // a fan's triangles are not measured: they may show the picture smaller than it is
        AddPrimitive(corners, mode == Sprite ? tex : 0, mode, mode == Sprite);
    };
    const auto progress = [&](float a) { return (a - start) / sweep; };  // 0..1 along the sweep
    float angles[8];
    int count = 0;
    angles[count++] = start;
    // corners at 45 + 90k degrees inside the sweep, then in the order the sweep meets them
    for (int k = -8; k <= 8 && count < 7; ++k) {
        const float corner = quarter * (0.5f + k);
        if (progress(corner) > 0 && progress(corner) < 1) angles[count++] = corner;
    }
    for (int i = 2; i < count; ++i)
        for (int j = i; j > 1 && progress(angles[j - 1]) > progress(angles[j]); --j)
            std::swap(angles[j - 1], angles[j]);
    angles[count++] = start + sweep;
    for (int i = 0; i + 1 < count; ++i) triangle(centre, edge(angles[i]), edge(angles[i + 1]));
    ++quads;
}

void UiPainter::Impl::DrawText(const Text& text, const UiRect& rect, const UiMapping& mapping,
                               glm::vec4 color) {
    if (text.GetText().empty() || !atlas.Ready()) return;
    const TextCache& layout = Layout(text, rect.Size());
    if (text.shadow) {
        glm::vec4 shade = text.shadowColor;
        shade.w *= color.w;
        const glm::u8vec4 s = ToBytes(shade);
        const glm::vec2 at = rect.min + text.shadowOffset;
        for (const auto& q : layout.quads) {
            const UiRect px = mapping.Apply(UiRect{at + q.min, at + q.max});
            AddQuad(px.min * canvasScale, px.max * canvasScale, q.uvMin, q.uvMax, s, 0, Glyph);
        }
    }
    const glm::u8vec4 c = ToBytes(color);
    for (const auto& q : layout.quads) {
        const UiRect px = mapping.Apply(UiRect{rect.min + q.min, rect.min + q.max});
        AddQuad(px.min * canvasScale, px.max * canvasScale, q.uvMin, q.uvMax, c, 0, Glyph);
    }
}

void UiPainter::Impl::DrawParticles(const UiParticleEmitter& emitter, float alpha) {
    if (!emitter.IsPlaying()) return;
    const GLuint tex = SpriteFor(emitter.sprite).texture;
    for (const UiParticle& p : emitter.Particles()) {
        if (!p.alive) continue;
        glm::vec4 color = emitter.color;
        color.w *= p.alpha * alpha;
        const glm::vec2 half{p.size * 0.5f};
        AddQuad((p.position - half) * canvasScale, (p.position + half) * canvasScale, {0.0f, 0.0f},
                {1.0f, 1.0f}, ToBytes(color), tex, tex == white ? Solid : Sprite);
    }
}

// Four bars just outside the button, over its children, scaled with it.
void UiPainter::Impl::DrawFocusFrame(const Button& button, const UiRect& rect,
                                     const UiMapping& mapping, float alpha) {
    constexpr float kGap = 5.0f, kWidth = 5.0f;  // canvas units
    const UiRect px = mapping.Apply(rect);
    const glm::vec2 lo = (px.min - kGap) * canvasScale, hi = (px.max + kGap) * canvasScale;
    const float w = kWidth * canvasScale;
    glm::vec4 color = button.focusFrameColor;
    color.w *= alpha;
    const glm::u8vec4 c = ToBytes(color);
    const glm::vec2 uv{0.5f};
    AddQuad({lo.x - w, hi.y}, {hi.x + w, hi.y + w}, uv, uv, c, white, Solid);
    AddQuad({lo.x - w, lo.y - w}, {hi.x + w, lo.y}, uv, uv, c, white, Solid);
    AddQuad({lo.x - w, lo.y}, {lo.x, hi.y}, uv, uv, c, white, Solid);
    AddQuad({hi.x, lo.y}, {hi.x + w, hi.y}, uv, uv, c, white, Solid);
}

// ---- The tree walk ----

void UiPainter::Impl::Visit(SceneObject& object, Canvas& canvas, const UiRect& parentRect,
                            const UiMapping& parentMapping, glm::ivec4 clip, float alpha) {
    if (!object.ActiveSelf()) return;
    UiRect rect = parentRect;
    UiMapping mapping = parentMapping;
    if (&object == &canvas.GetObject()) {
        rect = canvas.Rect();
        mapping = UiMapping{};
    } else if (auto* rt = object.GetComponent<RectTransform>()) {
        rt->ComputeFromParent(parentRect, parentMapping, rect, mapping);
    }
    const size_t count = object.ComponentCount();
    for (size_t i = 0; i < count; ++i) {
        Component* c = object.ComponentAt(i);
        if (!c->Enabled()) continue;
        if (auto* group = dynamic_cast<CanvasGroup*>(c)) alpha *= group->alpha;
        if (dynamic_cast<RectMask*>(c)) {
            const UiRect px = mapping.Apply(rect);
            const glm::ivec2 lo = glm::ivec2(glm::floor(px.min * canvasScale));
            const glm::ivec2 hi = glm::ivec2(glm::ceil(px.max * canvasScale));
            const glm::ivec2 a = glm::max(lo, glm::ivec2(clip.x, clip.y));
            const glm::ivec2 b = glm::min(hi, glm::ivec2(clip.x + clip.z, clip.y + clip.w));
            clip = {a.x, a.y, std::max(0, b.x - a.x), std::max(0, b.y - a.y)};
        }
        if (auto* button = dynamic_cast<Button*>(c);
            button && button->State() == SelectionState::Pressed)
            mapping.scale *= button->pressedScale;  // about the pivot: the offset stays
    }
    if (alpha <= 0.0f || clip.z <= 0 || clip.w <= 0) return;
    scissor = clip;
    for (size_t i = 0; i < count; ++i) {
        Component* c = object.ComponentAt(i);
        if (!c->Enabled()) continue;
        if (auto* graphic = dynamic_cast<Graphic*>(c)) {
            glm::vec4 color = graphic->Color() * graphic->StateTint();
            color.w *= alpha;
            if (color.w <= 0.0f) continue;
            if (auto* image = dynamic_cast<Image*>(graphic))
                DrawImage(*image, rect, mapping, color);
            else if (auto* text = dynamic_cast<Text*>(graphic))
                DrawText(*text, rect, mapping, color);
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i)
        Visit(*object.Child(i), canvas, rect, mapping, clip, alpha);
    scissor = clip;
    if (auto* button = object.GetComponent<Button>(); button && button->Focused())
        DrawFocusFrame(*button, rect, mapping, alpha);
    for (size_t i = 0; i < count; ++i)
        if (auto* emitter = dynamic_cast<UiParticleEmitter*>(object.ComponentAt(i));
            emitter && emitter->Enabled())
            DrawParticles(*emitter, alpha);
}

// ---- Submission ----

bool UiPainter::Impl::SpansScreen(glm::vec2 min, glm::vec2 max) const {
    return scissor == screenScissor && min.x <= 0.0f && max.x >= float(width) && max.y > min.y;
}

// From the last batch back: each batch is tinted, band by band, by the covers drawn after it,
// and the view by all of them. A cover the bands have no room for is drawn as it is.
void UiPainter::Impl::TintUnderCovers() {
    viewCover.Reset(height);
    batchBands.clear();
    for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
        if (b->cover && viewCover.LayUnder(b->coverRows.x, b->coverRows.y, b->coverColor)) continue;
        b->cover = false;
        const glm::ivec2 rows = RowsOf(b->low.y, b->high.y);
        const auto meets = viewCover.Meeting(std::max(rows.x, b->scissor.y),
                                             std::min(rows.y, b->scissor.y + b->scissor.w));
        b->firstBand = static_cast<int>(batchBands.size());
        b->bandCount = static_cast<int>(meets.size());
        batchBands.insert(batchBands.end(), meets.begin(), meets.end());
    }
}

// A cover left to the 3D pass is not drawn, so hides nothing itself (the bands stand for it). The
// largest of the other occluders cut holes in the view, which is drawn before all of them.
void UiPainter::Impl::CutViewHoles() {
    std::erase_if(occluders, [this](const Occluder& o) { return batches[size_t(o.batch)].cover; });
    std::array<PixelRect, kMaxOccluders> largest;
    const size_t n = occluders.size();
    std::transform(occluders.begin(), occluders.end(), largest.begin(),
                   [](const Occluder& o) { return o.rect; });
    const auto area = [](const PixelRect& r) { return int64_t(r.Width()) * r.Height(); };
    std::sort(largest.begin(), largest.begin() + static_cast<std::ptrdiff_t>(n),
              [&](const PixelRect& a, const PixelRect& b) { return area(a) > area(b); });
    for (size_t i = 0; i < n; ++i)
        if (!viewCover.CutHole(largest[i])) break;
}

void UiPainter::Impl::BindTexture(const Batch& b) {
    glBindTexture(GL_TEXTURE_2D, b.mode == Sprite ? b.texture : atlas.Texture());
    const GLuint sampler = b.mode == Sprite && !b.shrunk ? unfilteredSampler : 0;
    if (sampler != boundSampler) glBindSampler(0, boundSampler = sampler);
}

void UiPainter::Impl::SetTint(int program, const ViewTint& tint) {
    glUniform4f(tintUniforms[program], tint.add.x, tint.add.y, tint.add.z, tint.keep);
}

void UiPainter::Impl::Submit(bool folded) {
    if (vertices.empty()) return;
    atlas.Upload();
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const size_t bytes = ordered.size() * sizeof(Vertex);
    if (bytes > vboCapacity) {
        vboCapacity = std::max(bytes, vboCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, vboCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, ordered.data());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    int program = -1;
    for (size_t i = 0; i < batches.size(); ++i) {
        const Batch& b = batches[i];
        if (folded && b.cover) continue;  // left to the 3D pass
        if (ProgramFor(b.mode) != program) {
            program = ProgramFor(b.mode);
            if (!UseProgram(ProgramFor(b.mode), width, height)) break;
        }
        DrawBatch(static_cast<int>(i), program, folded);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    if (boundSampler) glBindSampler(0, boundSampler = 0);  // others sample with their own
}

// Once in each band it lies in, with that band's tint and clipped to its rows; not at all where
// an opaque cover or occluder drawn after it hides it. Unfolded, once as it stands (but for
// what the occluders hide).
void UiPainter::Impl::DrawBatch(int index, int program, bool folded) {
    static const ViewBand asItStands{0, 1 << 30, ViewTint{}};
    const Batch& b = batches[size_t(index)];
    const std::span<const ViewBand> bands =
        folded ? std::span<const ViewBand>(batchBands.data() + b.firstBand, size_t(b.bandCount))
               : std::span<const ViewBand>(&asItStands, 1);
    const PixelRect drawn =
        ScissorRect(b.scissor).Meet(PixelRect::Around(b.low.x, b.low.y, b.high.x, b.high.y));
    bool bound = false;
    for (const ViewBand& band : bands) {
        if (band.tint.Hides()) continue;
        ScreenRects shown(drawn.Meet({drawn.x0, band.y0, drawn.x1, band.y1}));
        for (const Occluder& o : occluders)
            if (o.batch > index) shown.Cut(o.rect);
        for (const PixelRect& r : shown.Rects()) {
            if (!(programTints[program] == band.tint))
                SetTint(program, programTints[program] = band.tint);
            if (!bound && program == Textured) BindTexture(b);
            bound = true;
            glScissor(r.x0, r.y0, r.Width(), r.Height());
            glDrawArrays(GL_TRIANGLES, b.first, b.count);
            ++drawCalls;
        }
    }
}

// ---- UiPainter ----

UiPainter::UiPainter() : impl(std::make_unique<Impl>()) {}

UiPainter::~UiPainter() = default;

void UiPainter::Draw(World& world, int width, int height) {
    Prepare(world, width, height);
    if (impl->prepared) impl->Submit(false);
}

void UiPainter::Prepare(World& world, int width, int height) {
    Impl& p = *impl;
    p.prepared = false;
    p.viewCover.Reset(height);
    if (width <= 0 || height <= 0) return;
    Canvas::SetScreenSize(width, height);
    if (!p.initialized) p.failed = !p.Initialize();
    if (p.failed) return;
    ++p.frame;
    p.vertices.clear();
    p.primitives.clear();
    p.batches.clear();
    p.occluders.clear();
    p.drawCalls = p.quads = p.layouts = 0;
    p.width = width;
    p.height = height;
    p.screenScissor = {0, 0, width, height};
    UiRaycaster::CanvasesInOrder(world, p.canvases);
    for (Canvas* canvas : p.canvases) {
        if (!canvas->GetObject().ActiveInHierarchy()) continue;
        p.canvasScale = canvas->ScaleFactor();
        const UiRect all = canvas->Rect();
        p.Visit(canvas->GetObject(), *canvas, all, UiMapping{}, p.screenScissor,
                CanvasGroup::AlphaOf(canvas->GetObject()));
    }
    p.OrderVertices();
    p.TintUnderCovers();
    p.CutViewHoles();
    p.PruneTexts();
    p.prepared = true;
}

const ViewBands& UiPainter::ViewCover() const {
    return impl->viewCover;
}

void UiPainter::Submit() {
    if (impl->prepared) impl->Submit(true);
    impl->prepared = false;
}

int UiPainter::DrawCalls() const {
    return impl->drawCalls;
}
int UiPainter::Quads() const {
    return impl->quads;
}
int UiPainter::TextLayouts() const {
    return impl->layouts;
}

}  // namespace engine
