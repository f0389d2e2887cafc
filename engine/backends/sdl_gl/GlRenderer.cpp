// GlRenderer
//   [1] shaders: the lit surface shader, the sky and the glow sprites
//   [2] GPU copies of meshes
//   [3] what a view is drawn from, to tell a view at rest
//   [4] frame: uniforms, batches, sky, glows
#include "engine/backends/sdl_gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <utility>

#include "engine/backends/sdl_gl/GlProgramCache.h"
#include "engine/backends/sdl_gl/GlViewCache.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldBend.h"

namespace engine {
namespace {

// ---- [1] shaders ----

// Surfaces are flat shaded (a normal per face), so lighting, the headlight and fog are worked out
// per vertex: the same picture as per pixel, at a fraction of the fill cost on a software
// rasteriser. The fog ramps in smoothly, so there is no line where it begins.
constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
uniform vec3 uPivot;
uniform vec2 uBend;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFog;  // start, end, on (0 or 1)
uniform float uUnlit;
uniform vec4 uSpotPosition;   // xyz, w: 1 / range in 1/m (0: no headlight)
uniform vec4 uSpotDirection;  // xyz, w: cosine of the cone's edge
uniform vec4 uSpotColor;      // rgb: colour x intensity, w: cosine of the full-bright core
uniform float uAdditive;
uniform vec4 uTint;  // what the interface lays over the view: rgb + a * colour
out vec4 vColor;
out float vFog;
vec3 Headlight(vec3 p, vec3 normal) {
    vec3 toSurface = p - uSpotPosition.xyz;
    float distance = max(length(toSurface), 0.001);
    vec3 ray = toSurface / distance;
    float cone = smoothstep(uSpotDirection.w, uSpotColor.w, dot(ray, uSpotDirection.xyz));
    float reach = max(1.0 - distance * uSpotPosition.w, 0.0);
    // A beam meets the road at a grazing angle; a true cosine would leave it dark, so any face
    // turned towards the lamp takes its full light.
    float facing = smoothstep(-0.02, 0.08, dot(normal, -ray));
    return uSpotColor.rgb * (cone * reach * facing);
}
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 world = (model * vec4(aPosition, 1.0)).xyz;
    vec3 bent = BendPoint(world, uPivot, uBend);
    vec3 normal = BendNormal(world, normalize(mat3(model) * aNormal), uPivot, uBend);
    vec4 albedo = uBaseColor * aColor;
    float sun = max(dot(normal, -uLightDirection), 0.0);
    vec3 light = uAmbient + uLightColor * sun + Headlight(bent, normal);
    vColor = vec4(mix(albedo.rgb * light, albedo.rgb, uUnlit) + uEmission, albedo.a);
    // the tint is linear, so it holds through the fog's mix (whose colour comes tinted); light
    // that is added on top is only dimmed
    vColor.rgb = uTint.a * vColor.rgb + (1.0 - uAdditive) * uTint.rgb;
    float t = clamp((length(bent - uCamera) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    vFog = uFog.z * t * t * (3.0 - 2.0 * t);
    gl_Position = uViewProjection * vec4(bent, 1.0);
}
)";

// uAdditive chooses between two ways to fade. With vFog 0.25, a channel of 0.8 and a fog colour of
// 0.4, an opaque surface gives 0.8 × 0.75 + 0.4 × 0.25 = 0.7, while an additive one gives 0.8 ×
// 0.75 = 0.6 and adds no fog colour to what lies behind it.
constexpr const char* kSurfaceFragment = R"(
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
uniform float uAdditive;
out vec4 fragColor;
void main() {
    // Fog hides opaque surfaces in its colour and fades additive glows to nothing.
    vec3 color = mix(mix(vColor.rgb, uFogColor, vFog), vColor.rgb * (1.0 - vFog), uAdditive);
    fragColor = vec4(color, vColor.a);
}
)";

// The sky: a strip of kSkyBands screen-wide bands at the far plane, drawn after the opaque
// surfaces so that only uncovered pixels are touched. Its colour is worked out at the band edges
// from the true view ray and blended between them: a gradient for the price of a flat fill.
constexpr int kSkyBands = static_cast<int>(RenderQueue::kSkyTriangles / 2);
// Needs no vertex buffer: the lowest bit of gl_VertexID picks the left or right side and the
// remaining bits the band edge. With 16 bands, vertex 5 is the right end of edge 2, at y = 2 / 16
// × 2 - 1 = -0.75. Both z and w are 1, so the strip lands exactly on the far plane, which
// DrawSky's depth test depends on.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
uniform float uFogOn;
uniform float uBands;
uniform vec4 uTint;
out vec3 vColor;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float(gl_VertexID >> 1) / uBands * 2.0 - 1.0);
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - uCamera);
    vec3 sky = mix(uHorizon, uTop, smoothstep(0.0, 0.6, ray.y));
    // Near the horizon the sky meets the fogged far road in the fog's colour.
    vColor = uTint.rgb + uTint.a * mix(sky, mix(uFogColor, sky, smoothstep(0.0, 0.2, ray.y)), uFogOn);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Vertex ids 0 to 3 give the corners (-1,-1), (1,-1), (-1,1) and (1,1), a strip of two triangles
// spanned along the camera's right and up. The centre is used as the queue gives it; no bend is
// applied here. Fog takes at most 80 percent of the colour, so a glow beyond the fog's end still
// shines at a fifth of its strength.
constexpr const char* kGlowVertex = R"(
layout(location = 0) in vec4 aCenterRadius;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCamera;
uniform vec3 uFog;
uniform float uKeep;  // the share of the view the interface leaves
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec3 center = aCenterRadius.xyz;
    // Drawn a little towards the camera so that the lamp that carries it does not hide it.
    vec3 toCamera = normalize(uCamera - center);
    vec3 p = center + toCamera * aCenterRadius.w +
             (uCameraRight * corner.x + uCameraUp * corner.y) * aCenterRadius.w;
    float fog = uFog.z * clamp((length(center - uCamera) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    vCorner = corner;
    vColor = aColor * (1.0 - 0.8 * fog) * uKeep;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// vCorner runs from -1 to 1, so r2 is the squared distance from the centre in radii. The light is
// full in the middle, a quarter at r2 = 0.5 and zero at the rim, so the cut to a circle leaves no
// visible edge.
constexpr const char* kGlowFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r2 = dot(vCorner, vCorner);
    if (r2 >= 1.0) discard;
    float falloff = (1.0 - r2) * (1.0 - r2);
    fragColor = vec4(vColor.rgb * falloff, 1.0);
}
)";

// The version directive has to come first in the source, and the bend functions before the body
// that calls them. The cache hashes the joined text, so a change in WorldBend's source leads to a
// new program as well.
GLuint BuildProgram(const char* vertex, const char* fragment, const char* name) {
    const std::string header = "#version 300 es\nprecision highp float;\n";
    const std::string bend = WorldBend::GlslSource();
    return GlProgramCache::Build(header + bend + vertex, header + fragment, "render", name);
}

// ---- [2] GPU copies of meshes ----

struct Vertex {
    // 28 bytes a vertex: 12 for the position, 12 for the normal, 4 for the colour. Upload takes
    // its attribute offsets and stride from this struct, while component counts and types are
    // written out there and must follow a change here.
    float position[3];
    float normal[3];
    uint8_t color[4];
};

// GL names that the GPU copy of a destroyed mesh gave back; freed at the next frame, when the
// context is known to be current.
struct Graveyard {
    std::vector<GLuint> buffers, arrays;
};

// Lives in the mesh's gpuCache and so dies with the mesh, which may be at a time when no GL
// context is current. That is why the destructor hands its names on and makes no GL call.
struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    // The mesh's version at the last upload; Upload fills the buffers again when the two differ.
    uint64_t version = 0;
    // Indexed by submesh number; DrawBatches looks up a batch's range here.
    std::vector<std::pair<size_t, GLsizei>> submeshes;  // byte offset, index count
    std::weak_ptr<Graveyard> graveyard;
    ~GpuMesh() {
        // A mesh can outlive the renderer. Impl holds the one strong pointer to the graveyard, so
        // after its destruction the lock fails and nothing is recorded.
        if (auto g = graveyard.lock()) {
            g->buffers.push_back(vertexBuffer);
            g->buffers.push_back(indexBuffer);
            g->arrays.push_back(vao);
        }
    }
};

// Clamps first, since converting a float outside the byte's range is undefined. Adding 0.5 rounds
// to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives 255.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Normals and colours may be shorter than the positions. A vertex without a normal points up, and
// one without a colour is white, which leaves the material's base colour as it is in the shader's
// product.
void FillVertices(const Mesh& mesh, std::vector<Vertex>& out) {
    const auto& p = mesh.Vertices();
    const auto& n = mesh.Normals();
    const auto& c = mesh.Colors();
    out.resize(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec3 normal = i < n.size() ? n[i] : glm::vec3(0, 1, 0);
        const glm::vec4 color = i < c.size() ? c[i] : glm::vec4(1.0f);
        out[i] = {{p[i].x, p[i].y, p[i].z},
                  {normal.x, normal.y, normal.z},
                  {ToByte(color.x), ToByte(color.y), ToByte(color.z), ToByte(color.w)}};
    }
}

// ---- [3] what a view is drawn from ----

// Every value the 3D pass draws a frame from, bit for bit: two frames with the same record come
// out the same, so the second may be a copy of the first.
class ViewRecord {
  public:
    void Clear() { values.clear(); }
    // Compares bits, not numbers: 0.0 and -0.0 count as different, which costs a redraw at worst,
    // and a NaN equals itself, so it does not keep a still view from matching.
    void Put(float v) { values.push_back(std::bit_cast<uint32_t>(v)); }
    void Put(int v) { values.push_back(static_cast<uint32_t>(v)); }
    // Two words, the low one first, so no part of a 64-bit version or pointer is lost.
    void Put(uint64_t v) {
        values.push_back(static_cast<uint32_t>(v));
        values.push_back(static_cast<uint32_t>(v >> 32));
    }
    // Records which object it is, not what it holds; contents that can change in place have to be
    // put separately.
    void Put(const void* p) { Put(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    template <int N>
    void Put(const glm::vec<N, float>& v) {
        for (int i = 0; i < N; ++i) Put(v[i]);
    }
    void Put(const glm::mat4& m) {
        for (int c = 0; c < 4; ++c) Put(m[c]);
    }
    bool operator==(const ViewRecord&) const = default;

  private:
    std::vector<uint32_t> values;  // keeps its capacity from frame to frame
};

// The pointers alone would miss a mesh or material edited in place, so the mesh's version and the
// material's colours go in too. The count in front keeps the end of one list from being read as
// the start of the next.
void PutBatches(ViewRecord& r, const std::vector<RenderQueue::Batch>& batches) {
    r.Put(static_cast<int>(batches.size()));
    for (const RenderQueue::Batch& b : batches) {
        r.Put(b.mesh);
        r.Put(b.mesh->Version());
        r.Put(static_cast<int>(b.mesh->VertexCount()));
        r.Put(b.submesh);
        r.Put(b.material);
        r.Put(b.material->BaseColor());
        r.Put(glm::vec3(b.material->EmissionColor()));
        // The same test DrawBatches uses for uUnlit; the two have to stay in step.
        r.Put(b.material->Unlit() || b.material->Glow() ? 1 : 0);
        r.Put(static_cast<int>(b.firstInstance));
        r.Put(static_cast<int>(b.instanceCount));
    }
}

// A value of the view that the drawing starts to use must be added here as well. Otherwise a
// change in that value alone would pass for a view at rest and the old picture would be put back.
void PutView(ViewRecord& r, const RenderQueue::View& v) {
    r.Put(v.view);
    r.Put(v.projection);
    r.Put(v.cameraPosition);
    r.Put(v.bendPivot);
    r.Put(v.bend);
    const RenderQueue::Spot& spot = v.spot;
    r.Put(spot.on ? 1 : 0);
    r.Put(spot.position);
    r.Put(spot.direction);
    r.Put(spot.color);
    r.Put(spot.range);
    r.Put(spot.cosOuter);
    r.Put(spot.cosInner);
}

// Takes the settings as they are, before any tint; the tints are recorded with their bands in
// PutFrame. As with PutView, whatever the uniforms are newly derived from belongs here too.
void PutSettings(ViewRecord& r, const RenderSettings::Values& s, const World& world) {
    r.Put(s.skyTopColor);
    r.Put(s.skyHorizonColor);
    r.Put(s.ambientLight);
    r.Put(s.ambientIntensity);
    r.Put(s.fog ? 1 : 0);
    r.Put(s.fogColor);
    r.Put(s.fogStartDistance);
    r.Put(s.fogEndDistance);
    const DirectionalLight* sun = DirectionalLight::MainOf(world);
    // Without a sun both entries are zero, and the light adds nothing to the picture then.
    r.Put(sun ? sun->Direction() : glm::vec3(0.0f));
    r.Put(sun ? glm::vec3(sun->color) * sun->intensity : glm::vec3(0.0f));
}

// Must run after the queue was built for this frame, since most of the record comes from it. The
// size and the interface's bands and holes are part of it because they decide which pixels get
// drawn.
void PutFrame(ViewRecord& r, const RenderQueue& queue, const RenderSettings::Values& settings,
              const World& world, int width, int height, const ViewBands& bands) {
    r.Clear();
    r.Put(width);
    r.Put(height);
    for (const ViewBand& band : bands.Bands()) {
        r.Put(band.y0);
        r.Put(band.y1);
        r.Put(band.tint.add);
        r.Put(band.tint.keep);
    }
    for (const PixelRect& hole : bands.Holes()) {
        r.Put(hole.x0);
        r.Put(hole.y0);
        r.Put(hole.x1);
        r.Put(hole.y1);
    }
    PutSettings(r, settings, world);
    PutView(r, queue.GetView());
    PutBatches(r, queue.OpaqueBatches());
    PutBatches(r, queue.GlowBatches());
    // A batch names its instances by index, so a moving object shows up here and not in its batch.
    // A matrix takes 16 words: 100 instances add 1600.
    for (const glm::mat4& m : queue.InstanceMatrices()) r.Put(m);
    for (const RenderQueue::Glow& g : queue.Glows()) {
        r.Put(g.position);
        r.Put(g.radius);
        r.Put(g.color);
    }
}

// What shows of a band's rows once the interface's holes are cut away.
ScreenRects Shown(const ViewBand& band, const ViewBands& bands, int width) {
    // Starts as the band's full width and loses one hole at a time. If the holes cover the band
    // nothing is left, and the loops over the result draw nothing.
    ScreenRects shown({0, band.y0, width, band.y1});
    for (const PixelRect& hole : bands.Holes()) shown.Cut(hole);
    return shown;
}

// GL wants a corner and a size, and counts rows from the bottom. y0 is passed on unchanged, so
// bands and holes have to count from the bottom too.
void Scissor(const PixelRect& r) {
    glScissor(r.x0, r.y0, r.Width(), r.Height());
}

}  // namespace

// Everything one renderer owns on the GPU, and the state of the frame being drawn. Render fills
// the queue and viewHeight first; the drawing methods read them from here and are not given them
// as arguments. Methods that touch GL, the destructor included, need the context current.
struct GlRenderer::Impl {
    GLuint surface = 0, sky = 0, glow = 0;
    bool programsTried = false;  // Prepare ran (the programs are 0 when it failed)
    // When set, Upload lets a mesh drop its own arrays once GL has the data.
    bool releaseUploaded = false;
    GLuint instanceBuffer = 0, glowBuffer = 0, glowVao = 0, emptyVao = 0;
    // In bytes, not in elements. Starting at 0 makes the first upload with data allocate storage.
    size_t instanceCapacity = 0, glowCapacity = 0;
    std::shared_ptr<Graveyard> graveyard = std::make_shared<Graveyard>();
    RenderQueue queue;
    RenderStats last;
    // The last two frames' records; a view the same two frames running is kept in viewCache.
    ViewRecord record, lastRecord;
    GlViewCache viewCache;
    int framesMoving = 0;  // since the view last came out the same as the frame before
    int viewHeight = 0;    // px, of the frame being drawn
    // Shared by all uploads, so a mesh that changes every frame does not allocate anew each time.
    std::vector<Vertex> vertexScratch;
    std::vector<uint16_t> indexScratch16;
    std::vector<uint32_t> indexScratch32;
    std::vector<float> glowScratch;
    // Uniform locations. Prepare fills this struct and the two below by position, so the order of
    // the fields must match the order of the names there; a swap compiles and sends values to the
    // wrong uniforms.
    struct {
        GLint viewProjection, camera, pivot, bend, baseColor, emission, lightDirection, lightColor,
            ambient, fogColor, fog, unlit, additive, spotPosition, spotDirection, spotColor, tint;
    } su{};
    struct {
        GLint inverseViewProjection, camera, top, horizon, fogColor, fogOn, bands, tint;
    } ku{};
    struct {
        GLint viewProjection, cameraRight, cameraUp, camera, fog, keep;
    } gu{};

    ~Impl();
    void BuryTheDead();
    GpuMesh& Upload(const Mesh& mesh);
    void ShrinkScratch();
    void PointInstances(uint32_t firstInstance);
    void SetFrameUniforms(const World& world, const RenderSettings::Values& settings,
                          const ViewTint& tint);
    void SetSpotUniforms();
    void DrawBatches(const std::vector<RenderQueue::Batch>& batches, bool additive,
                     glm::ivec2 rows);
    void DrawSky(const RenderSettings::Values& settings, const ViewTint& tint);
    void DrawGlows(const RenderSettings::Values& settings, const ViewTint& tint);
    void UploadInstances();
    void DrawTinted(const World& world, const RenderSettings::Values& settings,
                    const ViewTint& tint, glm::ivec2 rows);
    bool ReuseLastView(const World& world, const RenderSettings::Values& settings, int width,
                       int height, const ViewBands& bands);
    void KeepViewAtRest(int width, int height);
};

GlRenderer::Impl::~Impl() {
    // The names waiting in the graveyard have to be freed before it is dropped, and it is dropped
    // before the rest so that meshes destroyed later find it gone.
    BuryTheDead();
    graveyard.reset();
    for (GLuint p : {surface, sky, glow})
        if (p) glDeleteProgram(p);
    for (GLuint b : {instanceBuffer, glowBuffer})
        if (b) glDeleteBuffers(1, &b);
    for (GLuint a : {glowVao, emptyVao})
        if (a) glDeleteVertexArrays(1, &a);
}

// Runs at the start of Clear and Render, where the context is current. The lists are emptied
// afterwards, because GL may hand a freed name out again and a second delete would then hit a live
// object.
void GlRenderer::Impl::BuryTheDead() {
    if (!graveyard) return;
    if (!graveyard->buffers.empty())
        glDeleteBuffers(static_cast<GLsizei>(graveyard->buffers.size()), graveyard->buffers.data());
    if (!graveyard->arrays.empty())
        glDeleteVertexArrays(static_cast<GLsizei>(graveyard->arrays.size()),
                             graveyard->arrays.data());
    graveyard->buffers.clear();
    graveyard->arrays.clear();
}

// Gives the mesh's GPU copy, making or refilling it when the mesh has a new version. An unchanged
// mesh returns at once with no GL call, so the caller cannot count on the vertex array being
// bound. The reference holds as long as the mesh keeps its gpuCache. A refill keeps the same GL
// names and replaces their contents.
GpuMesh& GlRenderer::Impl::Upload(const Mesh& mesh) {
    auto* gpu = static_cast<GpuMesh*>(mesh.gpuCache.get());
    if (gpu && gpu->version == mesh.Version()) return *gpu;
    if (!gpu) {
        auto fresh = std::make_shared<GpuMesh>();
        fresh->graveyard = graveyard;
        glGenVertexArrays(1, &fresh->vao);
        glGenBuffers(1, &fresh->vertexBuffer);
        glGenBuffers(1, &fresh->indexBuffer);
        // Taken before the move below, which leaves `fresh` empty.
        gpu = fresh.get();
        mesh.gpuCache = std::move(fresh);
    }
    gpu->version = mesh.Version();
    // Bound before the rest because the vertex array records the attribute pointers and the index
    // buffer that are set while it is bound.
    glBindVertexArray(gpu->vao);
    FillVertices(mesh, vertexScratch);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch.size() * sizeof(Vertex)),
                 vertexScratch.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          (void*)offsetof(Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          (void*)offsetof(Vertex, normal));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales bytes to 0..1, undoing ToByte: 128 arrives in the shader as 128 / 255, about
    // 0.502.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          (void*)offsetof(Vertex, color));

    const bool wide = mesh.GetIndexFormat() == IndexFormat::UInt32;
    gpu->indexType = wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    const size_t indexSize = wide ? 4 : 2;
    indexScratch16.clear();
    indexScratch32.clear();
    gpu->submeshes.clear();
    for (int s = 0; s < mesh.SubmeshCount(); ++s) {
        const auto& tris = mesh.Triangles(s);
        const size_t start = wide ? indexScratch32.size() : indexScratch16.size();
        // GL wants the start in bytes. With 16-bit indices and 300 of them in submesh 0, submesh 1
        // begins at byte 600; with 32-bit ones at byte 1200.
        gpu->submeshes.emplace_back(start * indexSize, static_cast<GLsizei>(tris.size()));
        for (uint32_t i : tris) {
            if (wide)
                indexScratch32.push_back(i);
            else
                indexScratch16.push_back(static_cast<uint16_t>(i));
        }
    }
    // This binding becomes part of the vertex array, so DrawBatches need not bind the index buffer
    // again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indexBuffer);
    if (wide)
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch32.size() * 4),
                     indexScratch32.data(), GL_STATIC_DRAW);
    else
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch16.size() * 2),
                     indexScratch16.data(), GL_STATIC_DRAW);
    // Must come after the last read of the mesh's arrays: both buffers have their copies by now.
    if (releaseUploaded) {
        mesh.ReleaseArrays();
        ShrinkScratch();
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Locations 4 to 7 are the four columns of the model matrix. Divisor 1 moves them on once per
    // instance, not per vertex. Where they read from is set by PointInstances before each draw.
    for (GLuint a = 4; a < 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    return *gpu;
}

// A load uploads its largest meshes once; scratch that grew for them is not kept for the small
// ones that change every frame.
void GlRenderer::Impl::ShrinkScratch() {
    // 256 KiB is room for 9362 vertices of 28 bytes, 131072 short indices or 65536 wide ones.
    constexpr size_t kKeepBytes = 256 * 1024;
    // Swapping with an empty temporary frees the memory; clear() would keep the capacity.
    if (vertexScratch.capacity() * sizeof(Vertex) > kKeepBytes)
        std::vector<Vertex>().swap(vertexScratch);
    if (indexScratch16.capacity() * 2 > kKeepBytes) std::vector<uint16_t>().swap(indexScratch16);
    if (indexScratch32.capacity() * 4 > kKeepBytes) std::vector<uint32_t>().swap(indexScratch32);
}

// ES 3.0 has no base instance: each batch points the per-instance matrix columns at its slice.
void GlRenderer::Impl::PointInstances(uint32_t firstInstance) {
    // glVertexAttribPointer takes whatever buffer is bound here and stores it in the bound vertex
    // array, so the mesh's vertex array must be bound before this is called.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A matrix is 64 bytes and a column 16: for first instance 3 the columns start at bytes 192,
    // 208, 224 and 240.
    const size_t base = size_t(firstInstance) * sizeof(glm::mat4);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              (void*)(base + c * sizeof(glm::vec4)));
}

GlRenderer::GlRenderer() : impl(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header does
// not have.
GlRenderer::~GlRenderer() = default;

// Makes the buffers and vertex arrays and leaves the programs to Prepare. Call it once, with a
// current context, before the first Render. The version test applies to OpenGL ES, where epoxy
// reports 3.0 as 30; a desktop context passes without one.
bool GlRenderer::Initialize() {
    if (epoxy_gl_version() < 30 && !epoxy_is_desktop_gl()) {
        Log::Error("render", "The GL context offers OpenGL ES {}.{}; the game needs ES 3.0.",
                   epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return false;
    }
    Impl& d = *impl;
    glGenBuffers(1, &d.instanceBuffer);
    glGenBuffers(1, &d.glowBuffer);
    glGenVertexArrays(1, &d.glowVao);
    glGenVertexArrays(1, &d.emptyVao);
    glBindVertexArray(d.glowVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.glowBuffer);
    for (GLuint a = 0; a < 2; ++a) {
        glEnableVertexAttribArray(a);
        // A glow is 8 floats, 32 bytes: centre and radius at byte 0, colour at byte 16, as
        // DrawGlows packs them. The pointers refer to the buffer by name, so they stay valid when
        // DrawGlows gives it larger storage.
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              (void*)(a * 4 * sizeof(float)));
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return true;
}

// Builds the three programs on the first call and remembers the outcome. A failed build is not
// tried again, so the log gets one error and not one per frame.
bool GlRenderer::Prepare() {
    Impl& d = *impl;
    if (d.programsTried) return d.surface != 0;
    d.programsTried = true;
    d.surface = BuildProgram(kSurfaceVertex, kSurfaceFragment, "surface");
    d.sky = BuildProgram(kSkyVertex, kSkyFragment, "sky");
    d.glow = BuildProgram(kGlowVertex, kGlowFragment, "glow");
    if (!d.surface || !d.sky || !d.glow) {
        Log::Error("render", "The 3D shaders could not be built; only the sky colour is drawn.");
        // All three or none: a program that did build is deleted too. Setting the fields to 0
        // makes later calls return false and keeps the destructor from deleting a program twice.
        for (GLuint* p : {&d.surface, &d.sky, &d.glow})
            if (*p) glDeleteProgram(std::exchange(*p, 0));
        return false;
    }
    auto at = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    // A name the linker dropped gives -1, and GL ignores uniform calls on location -1.
    d.su = {at(d.surface, "uViewProjection"),
            at(d.surface, "uCamera"),
            at(d.surface, "uPivot"),
            at(d.surface, "uBend"),
            at(d.surface, "uBaseColor"),
            at(d.surface, "uEmission"),
            at(d.surface, "uLightDirection"),
            at(d.surface, "uLightColor"),
            at(d.surface, "uAmbient"),
            at(d.surface, "uFogColor"),
            at(d.surface, "uFog"),
            at(d.surface, "uUnlit"),
            at(d.surface, "uAdditive"),
            at(d.surface, "uSpotPosition"),
            at(d.surface, "uSpotDirection"),
            at(d.surface, "uSpotColor"),
            at(d.surface, "uTint")};
    d.ku = {at(d.sky, "uInverseViewProjection"),
            at(d.sky, "uCamera"),
            at(d.sky, "uTop"),
            at(d.sky, "uHorizon"),
            at(d.sky, "uFogColor"),
            at(d.sky, "uFogOn"),
            at(d.sky, "uBands"),
            at(d.sky, "uTint")};
    d.gu = {at(d.glow, "uViewProjection"), at(d.glow, "uCameraRight"), at(d.glow, "uCameraUp"),
            at(d.glow, "uCamera"),         at(d.glow, "uFog"),         at(d.glow, "uKeep")};
    return true;
}

// ---- [4] frame ----

void GlRenderer::Impl::SetFrameUniforms(const World& world, const RenderSettings::Values& s,
                                        const ViewTint& tint) {
    const RenderQueue::View& v = queue.GetView();
    // Uniforms belong to the program, so these values survive the switch to the sky program and
    // still hold for the glow batches drawn after it.
    glUseProgram(surface);
    glUniformMatrix4fv(su.viewProjection, 1, GL_FALSE, glm::value_ptr(v.viewProjection));
    glUniform3fv(su.camera, 1, glm::value_ptr(v.cameraPosition));
    glUniform3fv(su.pivot, 1, glm::value_ptr(v.bendPivot));
    glUniform2fv(su.bend, 1, glm::value_ptr(v.bend));
    const DirectionalLight* sun = DirectionalLight::MainOf(world);
    // Without a sun the direction has no effect, as the light's colour is black then.
    const glm::vec3 direction = sun ? sun->Direction() : glm::vec3(0, -1, 0);
    const glm::vec3 sunColor = sun ? glm::vec3(sun->color) * sun->intensity : glm::vec3(0.0f);
    glUniform3fv(su.lightDirection, 1, glm::value_ptr(direction));
    glUniform3fv(su.lightColor, 1, glm::value_ptr(sunColor));
    const glm::vec3 ambient = glm::vec3(s.ambientLight) * s.ambientIntensity;
    glUniform3fv(su.ambient, 1, glm::value_ptr(ambient));
    // The vertex shader has already tinted the surface, and the fragment shader mixes in the fog
    // after that. Tinting the fog colour the same way gives the result of tinting the finished
    // mix: a × c + t and a × f + t blend to a × mix(c, f) + t.
    glUniform3fv(su.fogColor, 1, glm::value_ptr(tint.Apply(glm::vec3(s.fogColor))));
    glUniform4f(su.tint, tint.add.x, tint.add.y, tint.add.z, tint.keep);
    glUniform3f(su.fog, s.fogStartDistance, s.fogEndDistance, s.fog ? 1.0f : 0.0f);
    SetSpotUniforms();
}

void GlRenderer::Impl::SetSpotUniforms() {
    const RenderQueue::Spot& spot = queue.GetView().spot;
    // A range of 0 counts as off, which also avoids dividing by it below.
    const bool on = spot.on && spot.range > 0;
    const glm::vec3 gain = on ? spot.color : glm::vec3(0.0f);  // a lamp off lights nothing
    // Sending 1 / range saves a division per vertex: a range of 50 m gives 0.02, and a point 25 m
    // away gets 1 - 25 × 0.02 = 0.5 of the light.
    glUniform4f(su.spotPosition, spot.position.x, spot.position.y, spot.position.z,
                on ? 1.0f / spot.range : 0.0f);
    glUniform4f(su.spotDirection, spot.direction.x, spot.direction.y, spot.direction.z,
                spot.cosOuter);
    glUniform4f(su.spotColor, gain.x, gain.y, gain.z, spot.cosInner);
}

namespace {

// Whether a batch whose instances reach `screenY` (normalised device y) may touch rows
// [rows.x, rows.y) of a frame `height` rows high; a row to spare on either side for the
// rasteriser's rounding.
bool Reaches(glm::vec2 screenY, glm::ivec2 rows, int height) {
    // Maps -1..1 to 0..height. For height 720, screenY (-0.5, 0) gives 180 - 1 = 179 and 360 + 1 =
    // 361, so the batch is drawn for rows 360 to 720 but skipped for rows 400 to 720.
    const float low = (screenY.x * 0.5f + 0.5f) * float(height) - 1.0f;
    const float high = (screenY.y * 0.5f + 0.5f) * float(height) + 1.0f;
    return high >= float(rows.x) && low <= float(rows.y);
}

}  // namespace

// Only the batches that reach the rows: the scissor would drop every other one's fragments, but
// a software rasteriser still transforms and sets up all of its triangles, once for every band
// and hole the interface splits the view into.
void GlRenderer::Impl::DrawBatches(const std::vector<RenderQueue::Batch>& batches, bool additive,
                                   glm::ivec2 rows) {
    // Goes to the program in use, so the caller has to have bound the surface program.
    glUniform1f(su.additive, additive ? 1.0f : 0.0f);
    // Neighbouring batches with the same material set its uniforms once. It starts at null on each
    // call, so the first batch drawn sets them.
    const Material* bound = nullptr;
    for (const RenderQueue::Batch& b : batches) {
        if (!Reaches(b.screenY, rows, viewHeight)) continue;
        if (b.material != bound) {
            bound = b.material;
            glUniform4fv(su.baseColor, 1, glm::value_ptr(bound->BaseColor()));
            glUniform3fv(su.emission, 1, glm::value_ptr(glm::vec3(bound->EmissionColor())));
            // Glow materials count as unlit: they give light and take none from the sun, the
            // ambient light or the headlight.
            glUniform1f(su.unlit, bound->Unlit() || bound->Glow() ? 1.0f : 0.0f);
        }
        GpuMesh& gpu = Upload(*b.mesh);
        // Needed even after Upload, which binds nothing when the mesh is unchanged. PointInstances
        // then writes into this vertex array.
        glBindVertexArray(gpu.vao);
        PointInstances(b.firstInstance);
        const auto& [offset, count] = gpu.submeshes[b.submesh];
        // The offset is a byte position in the bound index buffer, passed as a pointer because the
        // GL call is declared that way.
        glDrawElementsInstanced(GL_TRIANGLES, count, gpu.indexType, (void*)offset,
                                static_cast<GLsizei>(b.instanceCount));
    }
}

void GlRenderer::Impl::DrawSky(const RenderSettings::Values& s, const ViewTint& tint) {
    const RenderQueue::View& v = queue.GetView();
    glUseProgram(sky);
    // Takes the corners of the screen back into the world, where the shader turns them into view
    // rays.
    const glm::mat4 inverse = glm::inverse(v.viewProjection);
    glUniformMatrix4fv(ku.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(ku.camera, 1, glm::value_ptr(v.cameraPosition));
    glUniform3fv(ku.top, 1, glm::value_ptr(glm::vec3(s.skyTopColor)));
    glUniform3fv(ku.horizon, 1, glm::value_ptr(glm::vec3(s.skyHorizonColor)));
    // Untinted, unlike the fog colour the surfaces get: the sky shader tints the finished mix of
    // sky and fog itself.
    glUniform3fv(ku.fogColor, 1, glm::value_ptr(glm::vec3(s.fogColor)));
    glUniform1f(ku.fogOn, s.fog ? 1.0f : 0.0f);
    glUniform1f(ku.bands, static_cast<float>(kSkyBands));
    glUniform4f(ku.tint, tint.add.x, tint.add.y, tint.add.z, tint.keep);
    // The vertices come from gl_VertexID alone, so a vertex array without enabled attributes is
    // bound in place of the last mesh's.
    glBindVertexArray(emptyVao);
    // The sky's depth is exactly 1.0, the value the buffer was cleared to. With GL_LESS it would
    // fail against cleared pixels and no sky would show.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // the screen triangle is not wound like the engine's meshes
    // Two vertices per band edge, and one edge more than there are bands: 8 bands take 18 vertices
    // and make 16 triangles.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (kSkyBands + 1));
    // The glow batches that follow are meshes and rely on culling and GL_LESS. Depth writes stay
    // off; DrawTinted turns them back on at its end.
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
}

void GlRenderer::Impl::DrawGlows(const RenderSettings::Values& s, const ViewTint& tint) {
    const auto& glows = queue.Glows();
    if (glows.empty()) return;
    glowScratch.clear();
    // Same order as the two attributes set up in Initialize: centre, radius, then colour.
    for (const auto& g : glows) {
        glowScratch.insert(glowScratch.end(), {g.position.x, g.position.y, g.position.z, g.radius,
                                               g.color.x, g.color.y, g.color.z, g.color.w});
    }
    glBindBuffer(GL_ARRAY_BUFFER, glowBuffer);
    const size_t bytes = glowScratch.size() * sizeof(float);
    // Grows to twice the need, so a slowly rising count does not reallocate each frame: 10 glows
    // need 320 bytes and get 640, which lasts up to 20.
    if (bytes > glowCapacity) {
        glowCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(glowCapacity), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), glowScratch.data());
    const RenderQueue::View& v = queue.GetView();
    glUseProgram(glow);
    glUniformMatrix4fv(gu.viewProjection, 1, GL_FALSE, glm::value_ptr(v.viewProjection));
    // The camera's right and up in world space are the first two rows of the view matrix.
    const glm::vec3 right(v.view[0][0], v.view[1][0], v.view[2][0]);
    const glm::vec3 up(v.view[0][1], v.view[1][1], v.view[2][1]);
    glUniform3fv(gu.cameraRight, 1, glm::value_ptr(right));
    glUniform3fv(gu.cameraUp, 1, glm::value_ptr(up));
    glUniform3fv(gu.camera, 1, glm::value_ptr(v.cameraPosition));
    glUniform3f(gu.fog, s.fogStartDistance, s.fogEndDistance, s.fog ? 1.0f : 0.0f);
    // Glows take just the dimming part of the tint. What the interface adds is already in the
    // pixels they are blended onto, and sending it again would add it twice.
    glUniform1f(gu.keep, tint.keep);
    glBindVertexArray(glowVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(glows.size()));
}

// A frame without a 3D view: one colour over the screen. The queue and the statistics are emptied,
// so Queue() and LastFrame() do not go on reporting an earlier view.
void GlRenderer::Clear(int width, int height, glm::vec3 colour) {
    Impl& d = *impl;
    d.BuryTheDead();
    glViewport(0, 0, width, height);
    // glClear leaves the depth buffer alone while depth writes are off.
    glDepthMask(GL_TRUE);
    glClearColor(colour.x, colour.y, colour.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    d.queue.Clear();
    d.last = RenderStats();
}

void GlRenderer::Render(const World& world, int width, int height, const ViewTint& tint) {
    ViewBands bands;
    bands.Reset(height, tint);
    Render(world, width, height, bands);
}

// Draws the world through the bands and holes the interface leaves. It builds the queue, puts back
// the kept copy if nothing changed, and otherwise draws band by band, one pass per visible
// rectangle. Hidden bands, and all bands when there is no camera or no programs, are filled with a
// flat colour.
void GlRenderer::Render(const World& world, int width, int height, const ViewBands& bands) {
    Impl& d = *impl;
    d.BuryTheDead();
    const RenderSettings::Values& settings = RenderSettings::Get();
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    d.viewHeight = height;
    const Camera* camera = Camera::MainOf(world);
    // Prepare stands last so that shaders are built at the first frame that needs them; a frame
    // without a camera or fully covered by the interface does not cause it.
    const bool draws = camera && !bands.Hides() && Prepare();
    d.queue.Clear();
    d.last = RenderStats();
    if (draws) {
        // The sky covers every pixel that no surface does, so only depth needs clearing: a
        // whole screen of colour writes saved on a software rasteriser.
        d.queue.Build(world, *camera, height > 0 ? float(width) / float(height) : 1.0f);
        // Has to follow Build, since the comparison reads the queue, and precede the clear and the
        // uploads, which a reused view can do without.
        if (d.ReuseLastView(world, settings, width, height, bands)) return;
        glClear(GL_DEPTH_BUFFER_BIT);
        d.UploadInstances();
    }
    // One band without holes is the whole screen and needs no scissor test.
    const bool banded = bands.Bands().size() > 1 || !bands.Holes().empty();
    if (banded) glEnable(GL_SCISSOR_TEST);
    for (const ViewBand& band : bands.Bands()) {
        if (band.y1 <= band.y0) continue;
        if (draws && !band.tint.Hides()) {
            const ScreenRects shown = Shown(band, bands, width);  // Rects() views into it
            for (const PixelRect& r : shown.Rects()) {
                if (banded) Scissor(r);
                // The rows let DrawBatches leave out what the scissor would cut away anyway.
                d.DrawTinted(world, settings, band.tint, {r.y0, r.y1});
            }
            continue;
        }
        if (banded) glScissor(0, band.y0, width, band.y1 - band.y0);
        // without a camera only the sky's colour shows, as the interface leaves it
        const glm::vec3 colour = band.tint.Hides()
                                     ? band.tint.add
                                     : band.tint.Apply(glm::vec3(settings.skyHorizonColor));
        // A hidden band gets the interface's own colour; a visible one gets here when there is no
        // 3D view to draw.
        glClearColor(colour.x, colour.y, colour.z, 1.0f);
        // When the 3D view is drawn, depth was cleared for the whole screen above, so a covered
        // band writes colour alone.
        glClear(GL_COLOR_BUFFER_BIT | (draws ? 0 : GL_DEPTH_BUFFER_BIT));
    }
    glDisable(GL_SCISSOR_TEST);
    // With no vertex array of ours bound, later GL calls by others cannot change one by accident.
    glBindVertexArray(0);
    if (!draws) return;
    d.last = d.queue.Stats();
    // After the last band, because the copy has to hold the finished picture.
    d.KeepViewAtRest(width, height);
}

// The view comes out as the last one did: the copy of that one is put back instead.
bool GlRenderer::Impl::ReuseLastView(const World& world, const RenderSettings::Values& settings,
                                     int width, int height, const ViewBands& bands) {
    // Last frame's record moves to lastRecord, and PutFrame refills the older one, reusing its
    // memory.
    std::swap(record, lastRecord);
    PutFrame(record, queue, settings, world, width, height, bands);
    const bool atRest = record == lastRecord;
    // Say frame 1 differs from the one before and frames 2 and 3 repeat it. Frame 1 counts as
    // moving and is drawn; frame 2 matches, but no copy exists yet, so it is drawn and then
    // stored; frame 3 is restored from that copy.
    framesMoving = atRest ? 0 : framesMoving + 1;
    if (!atRest) viewCache.Forget();  // it holds a view of other things
    // False also on the first frame at rest, when the copy is still to be made, and for a copy of
    // another size.
    if (!viewCache.Holds(width, height)) return false;
    glDisable(GL_SCISSOR_TEST);
    for (const ViewBand& band : bands.Bands()) {
        const ScreenRects shown = Shown(band, bands, width);  // Rects() views into it
        // Restores what shows and leaves the holes alone, as the drawing path does.
        for (const PixelRect& r : shown.Rects()) viewCache.Restore(r.x0, r.y0, r.x1, r.y1);
    }
    // The queue was built for this frame, so its counts describe the view shown, though no batch
    // was drawn; viewReused tells the two apart.
    last = queue.Stats();
    last.viewReused = true;
    return true;
}

// A view the same as the frame before is kept for the frames after it. A view on the move
// keeps nothing, and gives the copy's memory back once it has moved for a while.
void GlRenderer::Impl::KeepViewAtRest(int width, int height) {
    constexpr int kFramesBeforeRelease = 120;
    // 0 means this frame matched the one before. For the first 120 frames of movement neither
    // branch runs, so a short move does not free memory that is soon needed again; from the 121st
    // on it is released.
    if (framesMoving == 0)
        viewCache.Store(width, height);
    else if (framesMoving > kFramesBeforeRelease)
        viewCache.Release();
}

void GlRenderer::Impl::UploadInstances() {
    const auto& instances = queue.InstanceMatrices();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t bytes = instances.size() * sizeof(glm::mat4);
    if (bytes > instanceCapacity) {
        // Twice the need, but at least 64 matrices or 4096 bytes: 10 instances need 640 and get
        // 4096, 40 need 2560 and get 5120. PointInstances sets the pointers again for each batch,
        // so new storage needs no other care.
        instanceCapacity = std::max<size_t>(bytes * 2, 64 * sizeof(glm::mat4));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr,
                     GL_STREAM_DRAW);
    }
    // With no instances there is nothing to copy, and the buffer may not have storage yet.
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// The whole view with one tint, into the rows the scissor leaves.
void GlRenderer::Impl::DrawTinted(const World& world, const RenderSettings::Values& settings,
                                  const ViewTint& tint, glm::ivec2 rows) {
    // The engine's axes are x right, y up, z forward; the view flips z, so faces that are
    // counter-clockwise in the engine arrive clockwise on screen.
    glEnable(GL_DEPTH_TEST);
    // Set on each call, because the previous rectangle's pass ended with depth test and culling
    // off.
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    SetFrameUniforms(world, settings, tint);
    DrawBatches(queue.OpaqueBatches(), false, rows);
    // After the opaque surfaces, whose depth keeps the sky off their pixels, and before the glows,
    // which write no depth and would be painted over by it.
    DrawSky(settings, tint);

    glEnable(GL_BLEND);
    // Adds to what is there, so the order in which glows are drawn makes no difference.
    glBlendFunc(GL_ONE, GL_ONE);
    // Solid surfaces still hide glows through the depth test, but glows do not hide one another.
    glDepthMask(GL_FALSE);
    // DrawSky left its own program bound, and DrawBatches sets uniforms on the current one.
    glUseProgram(surface);
    DrawBatches(queue.GlowBatches(), true, rows);
    glDisable(GL_CULL_FACE);
    DrawGlows(settings, tint);

    // The next rectangle's opaque pass needs depth writes and does not turn them on itself, so
    // this line must stay even though Render enables them at the start of a frame.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

// All defaults after Clear, or after a Render that had nothing to draw.
RenderStats GlRenderer::LastFrame() const {
    return impl->last;
}

// Acts on uploads from now on; a mesh already on the GPU keeps its arrays until a new version of
// it is uploaded.
void GlRenderer::SetReleaseUploadedMeshes(bool release) {
    impl->releaseUploaded = release;
}
const RenderQueue& GlRenderer::Queue() const {
    return impl->queue;
}

void GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    rgba.resize(size_t(width) * size_t(height) * 4);
    // Rows follow one another without padding, as the row arithmetic below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows run bottom to top.
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> swap(row);
    // Swaps rows from the outside in, up to the middle: with height 5, rows 0 and 4 and rows 1 and
    // 3 change places and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + size_t(y) * row;
        uint8_t* b = rgba.data() + size_t(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
}

std::string GlRenderer::RendererName() {
    // Null when the query fails, for example without a current context; a std::string must not be
    // built from that.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "unknown";
}

}  // namespace engine
