#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// For a closed solid the area-weighted face normals add up to zero, and every face of a convex
// part faces away from its centre.
void ExpectClosedAndOutward(const Mesh& mesh, const glm::vec3& inside, const char* what) {
    glm::vec3 sum(0.0f);
    const auto& v = mesh.Vertices();
    const auto& t = mesh.Triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        const glm::vec3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        sum += n;
        const glm::vec3 centroid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
        EXPECT_GT(glm::dot(n, centroid - inside), 0.0f) << what << " triangle " << i / 3;
        EXPECT_GT(glm::dot(mesh.Normals()[t[i]], glm::normalize(n)), 0.99f) << what;
    }
    EXPECT_LT(glm::length(sum), 1e-4f) << what;
}
}  // namespace

TEST(MeshBuilder, SolidsAreClosedWithOutwardFaces) {
    const glm::vec3 c(1, 2, 3);
    const glm::quat turn = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 1, 0)));
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        glm::vec3 inside;
        size_t triangles;
    } cases[] = {
        {"box", MeshBuilder().AddBox(c, {2, 1, 4}, glm::vec4(1)).Build(), c, 12},
        {"turned box", MeshBuilder().AddBox(c, {2, 1, 4}, glm::vec4(1), turn).Build(), c, 12},
        {"wedge", MeshBuilder().AddWedge(c, {2, 1, 4}, glm::vec4(1)).Build(),
         c + glm::vec3(0, -1.0f / 6, -4.0f / 6), 8},
        {"cylinder", MeshBuilder().AddCylinder(c, 0.5f, 0.3f, 8, Axis::X, glm::vec4(1)).Build(), c,
         8 * 2 + 6 * 2},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.mesh->TriangleCount(), k.triangles) << k.name;
        ExpectClosedAndOutward(*k.mesh, k.inside, k.name);
    }
}

TEST(MeshBuilder, BoxBoundsAndPartColours) {
    const glm::vec4 red(1, 0, 0, 1), blue(0, 0, 1, 1);
    auto mesh = MeshBuilder()
                    .AddBox({0, 0.5f, 0}, {2, 1, 4}, red)
                    .AddBox({0, 1.5f, 0}, {1, 1, 1}, blue)
                    .Build("car");
    EXPECT_EQ(mesh->GetBounds().Min(), glm::vec3(-1, 0, -2));
    EXPECT_EQ(mesh->GetBounds().Max(), glm::vec3(1, 2, 2));
    ASSERT_EQ(mesh->Colors().size(), 48u);
    EXPECT_EQ(mesh->Colors().front(), red);
    EXPECT_EQ(mesh->Colors().back(), blue);
}

TEST(MeshBuilder, RoadStripHasAGridOfUpwardTriangles) {
    auto road = MeshBuilder::RoadStrip(14, 100, 4, 20);
    EXPECT_EQ(road->VertexCount(), 5u * 21u);
    EXPECT_EQ(road->TriangleCount(), 4u * 20u * 2u);
    EXPECT_EQ(road->GetBounds().Size(), glm::vec3(14, 0, 100));
    const auto& v = road->Vertices();
    const auto& t = road->Triangles();
    for (size_t i = 0; i < t.size(); i += 3)
        ASSERT_GT(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).y, 0.0f) << i / 3;
    // Lengthwise rows are evenly spaced so the bend has vertices every 5 m.
    EXPECT_FLOAT_EQ(v[5].z - v[0].z, 5.0f);
}

TEST(MeshBuilder, QuadStripRefusesUnmatchedEdgesAndFacesUp) {
    MeshBuilder b;
    b.AddQuadStrip({{0, 0, 0}, {0, 0, 1}}, {{1, 0, 0}}, glm::vec4(1));
    EXPECT_EQ(b.VertexCount(), 0u);
    // Given right-to-left, the strip still faces up.
    b.AddQuadStrip({{1, 0, 0}, {1, 0, 1}, {1, 0, 2}}, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}},
                   glm::vec4(1));
    auto mesh = b.Build();
    EXPECT_EQ(mesh->TriangleCount(), 4u);
    for (const auto& n : mesh->Normals()) EXPECT_NEAR(n.y, 1.0f, 1e-6f);
}
