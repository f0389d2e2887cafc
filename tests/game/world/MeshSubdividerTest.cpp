// The refinement pass that gives the world bend vertices to move.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "game/world/MeshSubdivider.h"

namespace game {
namespace {

// A unit quad of two triangles whose corner normals, colours and tangents differ, so that
// midpoints show whether they were averaged.
std::shared_ptr<engine::Mesh> Quad(glm::vec3 farNormal = {0, 1, 0}) {
    // Corners 0 and 2 lie on the diagonal that both triangles use. `farNormal` belongs to corner
    // 2, so it affects the midpoints of 12, 02 and 23.
    auto m = std::make_shared<engine::Mesh>("quad");
    m->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
    m->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m->SetNormals({{0, 1, 0}, {0, 1, 0}, farNormal, {1, 0, 0}});
    m->SetTangents({{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, -1}, {1, 0, 0, 1}});
    m->SetColors({{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

TEST(MeshSubdivider, EachPassMakesSixVerticesAndFourTrianglesPerTriangle) {
    // Neighbouring triangles don't share their new vertices: 2 triangles give 2 * 6 = 12 vertices
    // and 2 * 4 = 8 triangles, and the second pass gives 8 * 6 = 48 and 8 * 4 = 32.
    auto once = MeshSubdivider::Refine(*Quad());
    EXPECT_EQ(once->VertexCount(), 12u);
    EXPECT_EQ(once->TriangleCount(), 8u);
    auto twice = MeshSubdivider::Refine(*once);
    EXPECT_EQ(twice->VertexCount(), 48u);
    EXPECT_EQ(twice->TriangleCount(), 32u);
    EXPECT_EQ(twice->UVs().size(), 48u);
    EXPECT_EQ(twice->Tangents().size(), 48u);
    EXPECT_EQ(twice->Colors().size(), 48u);

    // First triangle (0, 1, 2): corners, then the midpoints of 01, 12, 20.
    const auto& p = once->Vertices();
    EXPECT_EQ(p[3], glm::vec3(0, 0, 0.5f));
    EXPECT_EQ(p[4], glm::vec3(0.5f, 0, 1));
    EXPECT_EQ(p[5], glm::vec3(0.5f, 0, 0.5f));
    EXPECT_EQ(once->UVs()[4], glm::vec2(0.5f, 1));
    // Tangents are averaged in all four components and not normalised: (1, 0, 0, 1) and (0, 0, 1,
    // -1) give (0.5, 0, 0.5, 0), the opposite signs in w cancelling.
    EXPECT_EQ(once->Tangents()[4], glm::vec4(0.5f, 0, 0.5f, 0));
    EXPECT_EQ(once->Colors()[3], glm::vec4(0.5f, 0, 0.5f, 1));
    const std::vector<uint32_t> firstFour(once->Triangles().begin(),
                                          once->Triangles().begin() + 12);
    // The three corner triangles come first, then the middle one, and they all keep the winding of
    // their parent. Reversing one would turn its face away from its neighbours.
    EXPECT_EQ(firstFour, (std::vector<uint32_t>{0, 3, 5, 3, 1, 4, 5, 4, 2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(once->GetBounds().Size().z, 1.0f);
}

TEST(MeshSubdivider, MidpointNormalsAreUnitOrZero) {
    // Corner 2 now points straight down while corners 0 and 1 point up, so the midpoints of 02 and
    // 12 add up to a zero vector. Normalising that would divide by zero and give NaN, so zero has
    // to come through as it is.
    auto m = MeshSubdivider::Refine(*Quad({0, -1, 0}));
    const auto& n = m->Normals();
    // Triangle (0, 2, 3) sits at 6..11: midpoints 02 (opposite normals), 23, 30.
    EXPECT_EQ(n[9], glm::vec3(0)) << "opposite normals cancel to zero";
    EXPECT_EQ(n[4], glm::vec3(0));
    EXPECT_EQ(n[3], glm::vec3(0, 1, 0));
    // Corners 2 and 3 have normals (0, -1, 0) and (1, 0, 0). Their plain average is only about
    // 0.71 long, so unit length shows that the midpoint was normalised.
    EXPECT_NEAR(glm::length(n[10]), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::length(n[11]), 1.0f, 1e-6f);
    EXPECT_NEAR(n[11].x, n[11].y, 1e-6f) << "the sum of (0,1,0) and (1,0,0), normalised";
}

TEST(MeshSubdivider, RefinesItsOwnRendererAndLeavesTheSharedMeshAlone) {
    engine::Harness h;
    auto shared = Quad();
    engine::SceneObject& o = h.GetWorld().CreateObject("Road");
    auto& renderer = o.AddComponent<engine::MeshRenderer>(shared, nullptr);
    auto& subdivider = o.AddComponent<MeshSubdivider>();
    subdivider.subdivisionLevel = 2;
    subdivider.SubdivideMesh();
    EXPECT_EQ(renderer.GetMesh()->TriangleCount(), 32u);
    // Other renderers may draw the same mesh, so the refined copy replaces the mesh on this
    // renderer only and the source keeps its two triangles and four vertices.
    EXPECT_EQ(shared->TriangleCount(), 2u);
    EXPECT_EQ(shared->VertexCount(), 4u);

    engine::LogCapture log;
    // An object without a renderer has nothing to refine. It gets one warning with its own name in
    // it, which tells whoever reads the log where to look in the scene.
    h.GetWorld().CreateObject("Bare tree").AddComponent<MeshSubdivider>().SubdivideMesh();
    const std::vector<std::string> warnings = log.Texts({}, engine::LogLevel::Warning);
    EXPECT_EQ(warnings, std::vector<std::string>{"MeshSubdivider: No mesh found on Bare tree"});
}

TEST(MeshSubdivider, RenderersGivenOneTableShareARefinementOfTheSameMeshAndPasses) {
    engine::Harness h;
    auto road = Quad(), kerb = Quad();
    // The table belongs to the caller and outlives the single calls, which is what lets a later
    // renderer find the mesh an earlier one had refined.
    MeshSubdivider::Refinements shared;
    auto refine = [&](const std::shared_ptr<engine::Mesh>& mesh, int passes) {
        engine::SceneObject& o = h.GetWorld().CreateObject("Road");
        auto& renderer = o.AddComponent<engine::MeshRenderer>(mesh, nullptr);
        auto& subdivider = o.AddComponent<MeshSubdivider>();
        subdivider.subdivisionLevel = passes;
        subdivider.SubdivideMesh(&shared);
        return renderer.GetMesh();
    };
    const auto first = refine(road, 2);
    // Compares pointers, not contents: the second renderer must hold the very same mesh object,
    // otherwise the refinement was done and stored twice.
    EXPECT_EQ(refine(road, 2), first);
    EXPECT_EQ(first->TriangleCount(), 32u);
    // `kerb` has the same contents as `road` but is another object, and it still gets a refinement
    // of its own. A mesh is told apart by identity, not by its vertices.
    const auto once = refine(road, 1), other = refine(kerb, 2);
    EXPECT_NE(once, first);
    EXPECT_EQ(once->TriangleCount(), 8u);
    EXPECT_NE(other, first);
    // One entry each for road with 2 passes, road with 1 and kerb with 2. The repeated request for
    // road with 2 added none.
    EXPECT_EQ(shared.size(), 3u);
}

TEST(MeshSubdivider, AMeshThatGaveItsArraysUpIsLeftAsItIsWithAWarning) {
    engine::Harness h;
    auto drawn = Quad();
    // The mesh object stays alive and can still be assigned, but there are no vertices left on the
    // CPU side to refine from.
    drawn->ReleaseArrays();
    engine::SceneObject& o = h.GetWorld().CreateObject("Road");
    auto& renderer = o.AddComponent<engine::MeshRenderer>(drawn, nullptr);
    engine::LogCapture log;
    o.AddComponent<MeshSubdivider>().SubdivideMesh();
    EXPECT_EQ(renderer.GetMesh(), drawn) << "not swapped for an empty refinement";
    const std::vector<std::string> warnings = log.Texts("world", engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning quotes the mesh's name, not the object's, since the mesh is what lacks the data.
    EXPECT_NE(warnings[0].find("'quad'"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace game
