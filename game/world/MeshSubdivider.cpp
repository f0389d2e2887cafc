/*
 * Splits each triangle of a mesh into four, subdivisionLevel times over. SubdivideMesh takes the
 * renderer's mesh, has Refine build finer copies and sets the last one on the renderer, leaving
 * the source unchanged. When callers pass a shared map, the result is kept under source mesh and
 * level, and later subdividers with the same pair take it without refining again.
 */
#include "game/world/MeshSubdivider.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

// Opposite normals sum to nearly zero and cannot be normalised, so they give a zero vector.
// (1,0,0) and (0,1,0) give about (0.71,0.71,0).
glm::vec3 MidNormal(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 sum = a + b;
    const float length = glm::length(sum);
    return length > 0.00001f ? sum / length : glm::vec3(0.0f);
}

// Appends the three corners and the three edge midpoints (ab, bc, ca) of one triangle.
template <typename T, typename Mid>
void AppendSix(const std::vector<T>& in, std::vector<T>& out, uint32_t a, uint32_t b, uint32_t c,
               Mid mid) {
    // An attribute the mesh lacks stays empty; one that is present needs an entry for each vertex
    // index.
    if (in.empty()) return;
    out.push_back(in[a]);
    out.push_back(in[b]);
    out.push_back(in[c]);
    out.push_back(mid(in[a], in[b]));
    out.push_back(mid(in[b], in[c]));
    out.push_back(mid(in[c], in[a]));
}

}  // namespace

std::shared_ptr<engine::Mesh> MeshSubdivider::Refine(const engine::Mesh& input) {
    const auto& tris = input.Triangles(0);
    const size_t triangles = tris.size() / 3;
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> tangents, colors;
    std::vector<uint32_t> indices;
    // Vertices are not shared between triangles: 100 triangles become 600 vertices and 1200
    // indices, which is 400 triangles.
    positions.reserve(triangles * 6);
    indices.reserve(triangles * 12);
    auto average = [](const auto& x, const auto& y) { return (x + y) * 0.5f; };
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t a = tris[3 * t], b = tris[3 * t + 1], c = tris[3 * t + 2];
        const auto v = static_cast<uint32_t>(positions.size());
        AppendSix(input.Vertices(), positions, a, b, c, average);
        AppendSix(input.UVs(), uvs, a, b, c, average);
        AppendSix(input.Tangents(), tangents, a, b, c, average);
        // Vertex colours carry the content's paint; without them a refined patch turns white.
        AppendSix(input.Colors(), colors, a, b, c, average);
        AppendSix(input.Normals(), normals, a, b, c, MidNormal);
        // v to v+2 are corners a, b, c and v+3 to v+5 the midpoints ab, bc, ca. The three corner
        // triangles and the middle one keep the input's winding, so faces do not flip.
        for (uint32_t i :
             {v, v + 3, v + 5, v + 3, v + 1, v + 4, v + 5, v + 4, v + 2, v + 3, v + 4, v + 5})
            indices.push_back(i);
    }
    auto mesh = std::make_shared<engine::Mesh>(input.Name());
    mesh->SetVertices(std::move(positions));
    mesh->SetUVs(std::move(uvs));
    mesh->SetNormals(std::move(normals));
    mesh->SetTangents(std::move(tangents));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(indices));
    mesh->RecalculateBounds();
    return mesh;
}

void MeshSubdivider::SubdivideMesh(Refinements* shared) {
    auto* renderer = GetObject().GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->GetMesh()) {
        engine::Log::Warning("world", "MeshSubdivider: No mesh found on {}", GetObject().Name());
        return;
    }
    std::shared_ptr<engine::Mesh> mesh = renderer->GetMesh();
    if (mesh->ArraysReleased()) {
        engine::Log::Warning("world",
                             "MeshSubdivider on {} cannot refine mesh '{}': it was drawn and gave "
                             "its arrays up; keep them with SetKeepArrays(true) where it is made.",
                             GetObject().Name(), mesh->Name());
        return;
    }
    std::shared_ptr<engine::Mesh>* kept = nullptr;
    if (shared) {
        // The key uses the source mesh, so it is taken before the loop below replaces mesh. A new
        // key yields an empty pointer, filled after refining.
        kept = &(*shared)[{mesh, subdivisionLevel}];
        if (*kept) {
            renderer->SetMesh(*kept);
            return;
        }
    }
    // Each pass multiplies the triangles by four, so level 2 turns 100 into 1600; level 0 keeps
    // the source mesh.
    for (int pass = 0; pass < subdivisionLevel; ++pass) mesh = Refine(*mesh);
    if (kept) *kept = mesh;
    renderer->SetMesh(std::move(mesh));
}

}  // namespace game
