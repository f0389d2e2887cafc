#pragma once
// Triangle mesh data: positions, texture coordinates, normals, tangents, vertex colours and one or
// more triangle lists (submeshes, one per material of a renderer). Meshes are shared between
// renderers through std::shared_ptr; the drawing backend uploads a mesh once and again only when
// its Version() changes, so change meshes at load time, not every frame (SwapVertices is the one
// exception).
//
// Once the GPU holds a mesh, a window's drawing backend may free the arrays (ReleaseArrays): the
// counts and bounds stay, so the mesh still draws, culls and sorts, but its streams read empty.
// A mesh its owner rewrites after it is first drawn says so with SetKeepArrays(true).

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Bounds.h"

namespace engine {

enum class IndexFormat { UInt16, UInt32 };

class Mesh {
  public:
    /// The most vertices that 16-bit indices can address.
    static constexpr size_t kMaxVertices16 = 65536;

    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    // ---- Vertex data; every stream but positions is optional (empty, or one per vertex) ----

    void SetVertices(std::vector<glm::vec3> positions);
    /// Trades the positions for `positions` (same count or not) without allocating: for a mesh
    /// that moves every frame, which keeps two buffers and swaps them.
    void SwapVertices(std::vector<glm::vec3>& positions);
    void SetUVs(std::vector<glm::vec2> uvs);
    void SetNormals(std::vector<glm::vec3> normals);
    /// xyz the tangent, w the handedness of the bitangent (+1 or -1).
    void SetTangents(std::vector<glm::vec4> tangents);
    /// Linear RGBA, multiplied with the material's base colour; white when absent.
    void SetColors(std::vector<glm::vec4> colors);

    const std::vector<glm::vec3>& Vertices() const { return vertices; }
    const std::vector<glm::vec2>& UVs() const { return uvs; }
    const std::vector<glm::vec3>& Normals() const { return normals; }
    const std::vector<glm::vec4>& Tangents() const { return tangents; }
    const std::vector<glm::vec4>& Colors() const { return colors; }
    /// Also once the arrays are released.
    size_t VertexCount() const { return vertexCount; }

    // ---- Triangles ----

    /// Three indices per triangle, counter-clockwise seen from the front. Indices past the vertex
    /// count are refused with a log line and leave the submesh as it was.
    void SetTriangles(std::vector<uint32_t> indices, int submesh = 0);
    const std::vector<uint32_t>& Triangles(int submesh = 0) const;
    /// Indices of the submesh (three per triangle), also once the arrays are released; 0 past
    /// the last submesh.
    size_t IndexCount(int submesh = 0) const;
    int SubmeshCount() const { return static_cast<int>(indexCounts.size()); }
    size_t TriangleCount() const;
    /// 16-bit indices while every vertex can be addressed with them, 32-bit past that.
    IndexFormat GetIndexFormat() const;

    // ---- Derived data ----

    /// Normals as the area-weighted average of the faces around each vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    Bounds GetBounds() const { return bounds; }

    /// Empties every stream and submesh.
    void Clear();

    // ---- Arrays after upload ----

    /// True for a mesh that changes after it is first drawn: its arrays are never released.
    void SetKeepArrays(bool keep) { keepArrays = keep; }
    bool KeepsArrays() const { return keepArrays; }
    /// Frees every stream and index list, keeping the vertex and index counts and the bounds.
    /// For the drawing backend, once it holds its own copy; does nothing when KeepsArrays().
    void ReleaseArrays() const;
    bool ArraysReleased() const { return released; }

    /// Increases on every change; the drawing backend re-uploads when it differs from its copy.
    uint64_t Version() const { return version; }

    /// Held for the drawing backend (its GPU buffers of this mesh); nothing else touches it.
    mutable std::shared_ptr<void> gpuCache;

  private:
    void Changed();

    std::string name;
    // mutable for ReleaseArrays alone, which changes nothing that is drawn
    mutable std::vector<glm::vec3> vertices;
    mutable std::vector<glm::vec2> uvs;
    mutable std::vector<glm::vec3> normals;
    mutable std::vector<glm::vec4> tangents;
    mutable std::vector<glm::vec4> colors;
    mutable std::vector<std::vector<uint32_t>> submeshes;
    size_t vertexCount = 0;
    std::vector<size_t> indexCounts;  // per submesh
    Bounds bounds;
    uint64_t version = 1;
    bool keepArrays = false;
    mutable bool released = false;
};

}  // namespace engine
