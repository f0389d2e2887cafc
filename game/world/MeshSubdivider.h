#pragma once
// Refines the mesh shown by its own object so that the world bend has vertices to move. Runs
// once, when the patch instance is made; the template's shared mesh is never changed.

#include <map>
#include <memory>
#include <utility>

#include "engine/core/Component.h"

namespace engine {
class Mesh;
}

namespace game {

class MeshSubdivider : public engine::Component {
  public:
    // ---- authored ----
    int subdivisionLevel = 1;  ///< refinement passes applied to the mesh

    /// Refined meshes by the mesh they were made from and their passes.
    using Refinements = std::map<std::pair<std::shared_ptr<const engine::Mesh>, int>,
                                 std::shared_ptr<engine::Mesh>>;

    /// Replaces the renderer's mesh with a copy refined `subdivisionLevel` times. Without a
    /// renderer or mesh it logs a warning naming the object and leaves it as it is. Given
    /// `shared`, a copy already made there from the same mesh and passes is taken instead of a
    /// new one (and a new one is added): the instances of one template then hold one copy, on
    /// the GPU too.
    void SubdivideMesh(Refinements* shared = nullptr);

    /// One refinement pass: every triangle becomes four over six vertices of its own (the corners
    /// and the edge midpoints), so T triangles give 6T vertices and 4T triangles. Midpoint
    /// normals are the normalised sum of the ends' normals, or zero when that sum nearly vanishes.
    /// Only the first submesh is read; the result has one.
    static std::shared_ptr<engine::Mesh> Refine(const engine::Mesh& input);
};

}  // namespace game
