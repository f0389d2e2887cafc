#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"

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
        {"rounded box", MeshBuilder().AddRoundedBox(c, {2, 1, 4}, 0.2f, glm::vec4(1), turn).Build(),
         c, 6 * 2 + 12 * 2 + 8},
        // a helmet-like dome: on the axis at both ends, so no caps
        {"closed lathe",
         MeshBuilder()
             .AddLathe(c, {{0, -0.5f}, {0.4f, -0.3f}, {0.5f, 0.1f}, {0, 0.5f}}, 8, glm::vec4(1),
                       turn)
             .Build(),
         c, 8 + 8 * 2 + 8},
        // a pipe with both ends capped
        {"open lathe", MeshBuilder().AddLathe(c, {{0.3f, -1}, {0.2f, 1}}, 6, glm::vec4(1)).Build(),
         c, 6 * 2 + 4 * 2},
        {"tapered tube",
         MeshBuilder().AddTube({0, 0, 0}, {1, 2, -1}, 0.3f, 0.1f, 6, glm::vec4(1)).Build(),
         glm::vec3(0.5f, 1, -0.5f), 6 * 2 + 4 * 2},
        {"cone", MeshBuilder().AddTube({0, 0, 0}, {0, 0, -2}, 0.5f, 0, 6, glm::vec4(1)).Build(),
         glm::vec3(0, 0, -0.5f), 6 + 4},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.mesh->TriangleCount(), k.triangles) << k.name;
        ExpectClosedAndOutward(*k.mesh, k.inside, k.name);
    }
}

// A ring profile is a torus-like solid: its faces look away from the ring's own core, inside
// faces toward the axis, and it needs no caps.
TEST(MeshBuilder, RingLatheFacesAwayFromItsCore) {
    const float inner = 0.2f, outer = 0.33f, half = 0.08f;
    auto tyre =
        MeshBuilder()
            .AddLathe(
                {0, 0, 0},
                {{inner, -half}, {outer, -half}, {outer, half}, {inner, half}, {inner, -half}}, 12,
                glm::vec4(1))
            .Build();
    EXPECT_EQ(tyre->TriangleCount(), 4u * 12u * 2u);
    const auto& v = tyre->Vertices();
    const auto& t = tyre->Triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        const glm::vec3 centroid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
        const glm::vec3 flat(centroid.x, 0, centroid.z);
        const glm::vec3 core = glm::normalize(flat) * (0.5f * (inner + outer));
        const glm::vec3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        EXPECT_GT(glm::dot(n, centroid - core), 0.0f) << "triangle " << i / 3;
    }
    EXPECT_NEAR(tyre->GetBounds().Max().x, outer, 1e-5f);
    EXPECT_NEAR(tyre->GetBounds().Size().y, 2 * half, 1e-5f);
}

TEST(MeshBuilder, TubesAndRoundedBoxesSpanWhatTheyAreGiven) {
    auto tube = MeshBuilder().AddTube({1, 0, 0}, {1, 0, 3}, 0.2f, 0.2f, 8, glm::vec4(1)).Build();
    EXPECT_NEAR(tube->GetBounds().Min().z, 0.0f, 1e-5f);
    EXPECT_NEAR(tube->GetBounds().Max().z, 3.0f, 1e-5f);
    EXPECT_NEAR(tube->GetBounds().Max().x, 1.2f, 1e-5f);
    // pointing straight down (the one direction a turn from +y cannot take by the short way)
    auto down = MeshBuilder().AddTube({0, 0, 0}, {0, -2, 0}, 0.1f, 0.1f, 4, glm::vec4(1)).Build();
    EXPECT_NEAR(down->GetBounds().Min().y, -2.0f, 1e-5f);
    EXPECT_NEAR(down->GetBounds().Max().y, 0.0f, 1e-5f);

    auto box = MeshBuilder().AddRoundedBox({0, 1, 0}, {2, 1, 4}, 0.2f, glm::vec4(1)).Build();
    EXPECT_EQ(box->GetBounds().Min(), glm::vec3(-1, 0.5f, -2));
    EXPECT_EQ(box->GetBounds().Max(), glm::vec3(1, 1.5f, 2));
    // a bevel deeper than half the smallest side is held there instead of turning inside out
    auto deep = MeshBuilder().AddRoundedBox({0, 0, 0}, {1, 1, 1}, 5, glm::vec4(1)).Build();
    EXPECT_EQ(deep->GetBounds().Size(), glm::vec3(1, 1, 1));
    EXPECT_EQ(MeshBuilder().AddLathe({0, 0, 0}, {{1, 0}}, 6, glm::vec4(1)).VertexCount(), 0u);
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
