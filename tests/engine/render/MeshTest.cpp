/*
 * Exercises a mesh's vertex, triangle, normal and colour arrays together with the values derived
 * from them: index width, bounds, counts and a version that rises when data changes. Vertices go
 * in before triangles, because indices are checked against the vertices present. The last tests
 * release the arrays and check what survives, and what the setters do afterwards.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/testing/LogCapture.h"

using namespace engine;

namespace {
// Lays points out in rows of 300 on the xz plane, so vertex 301 sits at (1, 0, 1); triangles are
// left to the caller.
std::shared_ptr<Mesh> GridOf(size_t vertexCount) {
    auto mesh = std::make_shared<Mesh>("grid");
    std::vector<glm::vec3> v(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) v[i] = glm::vec3(float(i % 300), 0, float(i / 300));
    mesh->SetVertices(std::move(v));
    return mesh;
}
}  // namespace

TEST(Mesh, IndexWidthFollowsVertexCount) {
    struct Case {
        size_t vertices;
        IndexFormat expected;
    } cases[] = {{3, IndexFormat::UInt16},
                 {Mesh::kMaxVertices16, IndexFormat::UInt16},
                 {Mesh::kMaxVertices16 + 1, IndexFormat::UInt32}};
    // The limit is tried from both sides: exactly kMaxVertices16 vertices still fit 16-bit
    // indices, and one more needs 32.
    for (const Case& c : cases) {
        auto mesh = GridOf(c.vertices);
        // The last vertex must be addressable whatever the width.
        const uint32_t last = static_cast<uint32_t>(c.vertices - 1);
        mesh->SetTriangles({0, 1, last});
        EXPECT_EQ(mesh->GetIndexFormat(), c.expected) << c.vertices << " vertices";
        EXPECT_EQ(mesh->Triangles()[2], last);
    }
}

TEST(Mesh, BoundsFollowVerticesAndClear) {
    Mesh mesh("tri");
    mesh.SetVertices({{-1, 0, 2}, {3, 5, -4}, {0, -2, 0}});
    EXPECT_EQ(mesh.GetBounds().Min(), glm::vec3(-1, -2, -4));
    EXPECT_EQ(mesh.GetBounds().Max(), glm::vec3(3, 5, 2));
    // Halfway between the corners: x (-1 + 3) / 2 = 1, y (-2 + 5) / 2 = 1.5, z (-4 + 2) / 2 = -1.
    EXPECT_EQ(mesh.GetBounds().Center(), glm::vec3(1, 1.5f, -1));
    mesh.Clear();
    EXPECT_EQ(mesh.GetBounds().Size(), glm::vec3(0.0f));
    EXPECT_EQ(mesh.TriangleCount(), 0u);
}

TEST(Mesh, RefusesBadTrianglesAndKeepsTheOldOnes) {
    Mesh mesh("tri");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    mesh.SetTriangles({0, 2, 1});
    const uint64_t version = mesh.Version();
    // Three vertices make 2 the highest valid index. A refused call must leave the version alone
    // as well as the triangles.
    mesh.SetTriangles({0, 1, 3});  // index past the vertices
    mesh.SetTriangles({0, 1});     // not whole triangles
    EXPECT_EQ(mesh.Triangles(), (std::vector<uint32_t>{0, 2, 1}));
    EXPECT_EQ(mesh.Version(), version);
    EXPECT_TRUE(mesh.Triangles(5).empty());
}

TEST(Mesh, RecalculatedNormalsAverageTheFacesAroundAVertex) {
    // Two faces meeting at a right-angled ridge: the shared edge gets the diagonal normal.
    Mesh mesh("ridge");
    mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {-1, -1, 0}, {1, -1, 0}});
    mesh.SetTriangles({0, 2, 1, 0, 1, 3});
    mesh.RecalculateNormals();
    const auto& n = mesh.Normals();
    ASSERT_EQ(n.size(), 4u);
    // The faces' cross products are (-1, 1, 0) and (1, 1, 0); at vertex 0 they add up to (0, 2,
    // 0), which normalises to straight up. Vertices 2 and 3 touch one face each and keep its
    // slanted normal.
    EXPECT_NEAR(n[0].y, 1.0f, 1e-5f);
    EXPECT_NEAR(n[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(n[2].x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(n[3].x, std::sqrt(0.5f), 1e-5f);
}

TEST(Mesh, ChangesRaiseTheVersion) {
    Mesh mesh;
    uint64_t v = mesh.Version();
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    EXPECT_GT(mesh.Version(), v);
    // Read again so that the next check depends on SetColors alone.
    v = mesh.Version();
    mesh.SetColors({glm::vec4(1), glm::vec4(1), glm::vec4(1)});
    EXPECT_GT(mesh.Version(), v);
}

TEST(Mesh, ReleasedArraysKeepCountsAndBoundsUnlessTheMeshKeepsThem) {
    std::shared_ptr<Mesh> built = MeshBuilder().AddBox({0, 0, 0}, {2, 2, 2}, glm::vec4(1)).Build();
    const size_t vertices = built->VertexCount(), indices = built->IndexCount(0);
    const Bounds bounds = built->GetBounds();
    const uint64_t version = built->Version();
    ASSERT_GT(indices, 0u);

    // Keeping is set on a copy, so built can still release its own arrays below.
    Mesh kept = *built;
    kept.SetKeepArrays(true);
    kept.ReleaseArrays();
    EXPECT_FALSE(kept.ArraysReleased());
    EXPECT_EQ(kept.Vertices().size(), vertices);

    built->ReleaseArrays();
    EXPECT_TRUE(built->ArraysReleased());
    EXPECT_TRUE(built->Vertices().empty() && built->Normals().empty() && built->Colors().empty());
    EXPECT_TRUE(built->Triangles(0).empty());
    // The counts can no longer be taken from the empty arrays, so the mesh must hold them itself.
    EXPECT_EQ(built->VertexCount(), vertices);
    EXPECT_EQ(built->IndexCount(0), indices);
    EXPECT_EQ(built->IndexCount(1), 0u) << "past the last submesh";
    EXPECT_EQ(built->TriangleCount(), indices / 3);
    EXPECT_EQ(built->GetBounds().Center(), bounds.Center());
    EXPECT_EQ(built->GetBounds().Extents(), bounds.Extents());
    EXPECT_EQ(built->Version(), version) << "nothing to upload again";
}

TEST(Mesh, AChangeAfterTheReleaseIsReportedAndShowsWhatWasSetSince) {
    std::shared_ptr<Mesh> mesh = MeshBuilder().AddBox({0, 0, 0}, {2, 2, 2}, glm::vec4(1)).Build();
    mesh->ReleaseArrays();
    LogCapture log;
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    mesh->SetTriangles({0, 1, 2});
    EXPECT_FALSE(mesh->ArraysReleased());
    EXPECT_EQ(mesh->Triangles(0).size(), 3u);
    EXPECT_EQ(mesh->VertexCount(), 3u);
    const std::vector<std::string> warnings = log.Texts("render", LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << "one report, not one per setter";
    EXPECT_NE(warnings[0].find("SetKeepArrays(true)"), std::string::npos) << warnings[0];
}
