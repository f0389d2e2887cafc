/*
 * Mesh streams are replaced whole, and each accepted change ends in Changed, which raises the
 * version that tells the drawing backend to upload again. Vertex and index counts are stored apart
 * from the arrays, so they outlive ReleaseArrays. Positions go in before triangles, because
 * SetTriangles checks its indices against them.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void Mesh::SetVertices(std::vector<glm::vec3> positions) {
    vertices = std::move(positions);
    vertexCount = vertices.size();
    RecalculateBounds();
    Changed();
}
// The caller's vector comes back holding the previous positions, ready to be refilled for the next
// swap.
void Mesh::SwapVertices(std::vector<glm::vec3>& positions) {
    vertices.swap(positions);
    vertexCount = vertices.size();
    RecalculateBounds();
    Changed();
}
void Mesh::SetUVs(std::vector<glm::vec2> values) {
    uvs = std::move(values);
    Changed();
}
void Mesh::SetNormals(std::vector<glm::vec3> values) {
    normals = std::move(values);
    Changed();
}
void Mesh::SetTangents(std::vector<glm::vec4> values) {
    tangents = std::move(values);
    Changed();
}
void Mesh::SetColors(std::vector<glm::vec4> values) {
    colors = std::move(values);
    Changed();
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int submesh) {
    if (submesh < 0 || indices.size() % 3 != 0) {
        Log::Warning("render",
                     "Mesh '{}' refused submesh {}: it needs three indices per triangle "
                     "and a submesh number of 0 or more.",
                     name, submesh);
        return;
    }
    // An empty list has no largest index and passes, which empties the submesh. With 4 vertices,
    // index 3 is accepted and 4 refused.
    const auto largest = std::max_element(indices.begin(), indices.end());
    if (largest != indices.end() && *largest >= vertices.size()) {
        Log::Warning("render",
                     "Mesh '{}' refused submesh {}: index {} is past its {} vertices; "
                     "set the vertices first.",
                     name, submesh, *largest, vertices.size());
        return;
    }
    // Both arrays grow together, as SubmeshCount reads one and Triangles indexes the other.
    // Setting submesh 2 on an empty mesh also creates 0 and 1, with no indices.
    if (static_cast<size_t>(submesh) >= submeshes.size()) {
        submeshes.resize(submesh + 1);
        indexCounts.resize(submesh + 1);
    }
    // The count is taken before the move, after which the size of the list can't be relied on.
    indexCounts[submesh] = indices.size();
    submeshes[submesh] = std::move(indices);
    Changed();
}

const std::vector<uint32_t>& Mesh::Triangles(int submesh) const {
    // Static, so that the returned reference stays valid after the call.
    static const std::vector<uint32_t> none;
    if (released || submesh < 0 || submesh >= SubmeshCount()) return none;
    return submeshes[submesh];
}

size_t Mesh::IndexCount(int submesh) const {
    return submesh < 0 || submesh >= SubmeshCount() ? 0 : indexCounts[submesh];
}

size_t Mesh::TriangleCount() const {
    size_t n = 0;
    for (size_t count : indexCounts) n += count / 3;
    return n;
}

IndexFormat Mesh::GetIndexFormat() const {
    // Indices start at 0, so 65536 vertices need at most index 65535, which still fits 16 bits.
    return vertexCount <= kMaxVertices16 ? IndexFormat::UInt16 : IndexFormat::UInt32;
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> sums(vertices.size(), glm::vec3(0.0f));
    for (const auto& tris : submeshes) {
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const glm::vec3& a = vertices[tris[i]];
            const glm::vec3& b = vertices[tris[i + 1]];
            const glm::vec3& c = vertices[tris[i + 2]];
            // The cross product's length is twice the area: larger faces weigh more.
            const glm::vec3 n = glm::cross(b - a, c - a);
            sums[tris[i]] += n;
            sums[tris[i + 1]] += n;
            sums[tris[i + 2]] += n;
        }
    }
    for (auto& n : sums) {
        const float len = glm::length(n);
        // A vertex in no triangle, or only in faces without area, sums to zero; it gets an up
        // normal, as dividing by zero would give NaN.
        n = len > 0 ? n / len : glm::vec3(0, 1, 0);
    }
    normals = std::move(sums);
    Changed();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds();
        return;
    }
    glm::vec3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds.SetMinMax(lo, hi);
}

void Mesh::Clear() {
    vertices.clear();
    uvs.clear();
    normals.clear();
    tangents.clear();
    colors.clear();
    submeshes.clear();
    vertexCount = 0;
    indexCounts.clear();
    bounds = Bounds();
    // Reset before Changed so that it doesn't warn: a mesh emptied on purpose has lost nothing.
    released = false;
    Changed();
}

void Mesh::Changed() {
    ++version;
    if (!released) return;
    Log::Warning("render",
                 "Mesh '{}' changed after the drawing backend released its arrays, so only what "
                 "was set since is drawn; call SetKeepArrays(true) on it before it is first drawn.",
                 name);
    // With the flag down, the warning comes once per release, and the arrays can be released again
    // later.
    released = false;
}

// The version stays as it is; raising it would make the backend replace its copy with the emptied
// streams.
void Mesh::ReleaseArrays() const {
    if (keepArrays || released) return;
    // swapped with empty vectors: clear() would keep the capacity, which is the memory itself
    std::vector<glm::vec3>().swap(vertices);
    std::vector<glm::vec2>().swap(uvs);
    std::vector<glm::vec3>().swap(normals);
    std::vector<glm::vec4>().swap(tangents);
    std::vector<glm::vec4>().swap(colors);
    // Each list is emptied but its place is kept, so submesh numbers still match the stored
    // counts.
    for (auto& s : submeshes) std::vector<uint32_t>().swap(s);
    released = true;
}

}  // namespace engine
