// The 3D pass on a real GL ES context: what lands in the framebuffer for a tiny scene.
#include <gtest/gtest.h>

#include <functional>

#include "engine/backends/sdl_gl/GlRenderer.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlowLight.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldBendController.h"
#include "tests/platform/render/GlContext.h"

using namespace engine;

namespace {

constexpr int kSize = 64;

// A camera at the origin looking down +z at a 2 m box 10 m ahead; full white ambient and no
// sun, so a lit surface shows its colour as it stands; no fog.
class GlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.Open()) << gl.Error();
        ASSERT_TRUE(renderer.Initialize());
        Statics::ResetAll();
        auto& s = RenderSettings::Get();
        s.fog = false;
        s.ambientLight = glm::vec4(1.0f);
        s.ambientIntensity = 1.0f;
        RenderSettings::SetSkyColors(glm::vec4(0, 0, 1, 1), glm::vec4(0, 0, 1, 1));
        world.CreateObject("camera").AddComponent<Camera>();
        SceneObject& o = world.CreateObject("box");
        o.GetTransform().SetPosition({0, 0, 10});
        box = &o.AddComponent<MeshRenderer>(mesh, material);
    }
    glm::ivec3 Pixel(int x, int y) {
        renderer.Render(world, kSize, kSize);
        renderer.ReadPixels(kSize, kSize, rgba);
        const uint8_t* p = &rgba[(size_t(y) * kSize + x) * 4];
        return {p[0], p[1], p[2]};
    }
    glm::ivec3 Centre() { return Pixel(kSize / 2, kSize / 2); }
    // Draws the view band by band and reads it back for At.
    void RenderBanded(const ViewBands& bands) {
        renderer.Render(world, kSize, kSize, bands);
        renderer.ReadPixels(kSize, kSize, rgba);
    }
    // A pixel of the frame read back, y up, as the bands count rows.
    glm::ivec3 At(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(kSize - 1 - y) * kSize + x) * 4];
        return {p[0], p[1], p[2]};
    }

    testing_gl::GlContext gl;
    GlRenderer renderer;
    World world;
    std::shared_ptr<Mesh> mesh = MeshBuilder().AddBox({0, 0, 0}, {2, 2, 2}, glm::vec4(1)).Build();
    std::shared_ptr<Material> material = std::make_shared<Material>("red", glm::vec4(1, 0, 0, 1));
    MeshRenderer* box = nullptr;
    std::vector<uint8_t> rgba;
};

void ExpectColour(const glm::ivec3& got, const glm::ivec3& want, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 3) << what << " channel " << i;
}

}  // namespace

TEST_F(GlRendererTest, DrawsTheBoxOverTheSkyAndCountsTheFrame) {
    ExpectColour(Centre(), {255, 0, 0}, "box");
    ExpectColour(Pixel(2, 2), {0, 0, 255}, "sky");
    const RenderStats s = renderer.LastFrame();
    EXPECT_EQ(s.drawCalls, 2u);  // the box and the sky
    EXPECT_EQ(s.triangles, 12u + RenderQueue::kSkyTriangles);
}

TEST_F(GlRendererTest, SwitchedOffRendererLeavesTheSky) {
    box->SetEnabled(false);
    ExpectColour(Centre(), {0, 0, 255}, "no box");
    box->SetEnabled(true);
    ExpectColour(Centre(), {255, 0, 0}, "box again");
}

TEST_F(GlRendererTest, ChangedMeshAndMaterialShowInTheNextFrame) {
    ExpectColour(Centre(), {255, 0, 0}, "first upload");
    mesh->SetColors(std::vector<glm::vec4>(mesh->VertexCount(), glm::vec4(0.5f, 1, 1, 1)));
    ExpectColour(Centre(), {128, 0, 0}, "re-uploaded vertex colours");
    material->SetColor("_EmissionColor", glm::vec4(0, 1, 0, 1));
    ExpectColour(Centre(), {128, 255, 0}, "emission added");
}

TEST_F(GlRendererTest, TheBendMovesTheBoxOutOfTheMiddle) {
    auto& bend = world.CreateObject("bend").AddComponent<WorldBendController>();
    // 10 m ahead a bend of 150 shifts by 150 · (10/150)² = 0.67 m: the box still covers the centre.
    bend.SetHorizontalBendSize(150);
    ExpectColour(Centre(), {255, 0, 0}, "small shift");
    // 10 m ahead a bend of 3000 shifts 13 m to the right: the middle is sky again.
    bend.SetHorizontalBendSize(3000);
    ExpectColour(Centre(), {0, 0, 255}, "bent away");
}

TEST_F(GlRendererTest, GlowsAddLightInFrontOfTheBox) {
    auto& glow =
        world.CreateObject("lamp").AddComponent<GlowLight>(glm::vec4(0, 1, 0, 1), 1.0f, 0.5f);
    glow.GetTransform().SetPosition({0, 0, 8.9f});
    const glm::ivec3 lit = Centre();
    EXPECT_EQ(lit.x, 255);
    EXPECT_GT(lit.y, 200);
    EXPECT_EQ(renderer.LastFrame().glowSprites, 1u);
    EXPECT_EQ(renderer.LastFrame().drawCalls, 3u);
}

TEST_F(GlRendererTest, TheInterfacesTintReachesSurfacesSkyAndGlowsAlike) {
    // a colour c shows as add + keep · c; glows add light, which the tint only dims
    struct Case {
        const char* name;
        ViewTint tint;
    } cases[] = {
        {"none", {}}, {"a red wash", {{0.25f, 0.0f, 0.0f}, 0.5f}}, {"a dark dim", {{}, 0.3f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = [&](glm::vec3 colour) {
            return glm::ivec3(glm::round(c.tint.Apply(colour) * 255.0f));
        };
        renderer.Render(world, kSize, kSize, c.tint);
        renderer.ReadPixels(kSize, kSize, rgba);
        auto at = [&](int x, int y) {
            const uint8_t* p = &rgba[(size_t(y) * kSize + x) * 4];
            return glm::ivec3(p[0], p[1], p[2]);
        };
        ExpectColour(at(kSize / 2, kSize / 2), bytes({1, 0, 0}), "box");
        ExpectColour(at(2, 2), bytes({0, 0, 1}), "sky");
    }
    auto& glow =
        world.CreateObject("lamp").AddComponent<GlowLight>(glm::vec4(0, 1, 0, 1), 1.0f, 0.5f);
    glow.GetTransform().SetPosition({0, 0, 8.9f});
    const int lit = Centre().y;
    renderer.Render(world, kSize, kSize, {{}, 0.5f});
    renderer.ReadPixels(kSize, kSize, rgba);
    EXPECT_NEAR(rgba[(size_t(kSize / 2) * kSize + kSize / 2) * 4 + 1], lit * 0.5, 3)
        << "dimmed glow";
}

TEST_F(GlRendererTest, EachBandOfRowsShowsTheViewAsItsOwnTintSays) {
    // rows [0, 30) under a red wash, [30, 34) hidden by a green bar, the rest as they stand
    ViewBands bands;
    bands.Reset(kSize);
    ASSERT_TRUE(bands.LayUnder(0, 30, {1.0f, 0.0f, 0.0f, 0.5f}));
    ASSERT_TRUE(bands.LayUnder(30, 34, {0.0f, 1.0f, 0.0f, 1.0f}));
    ASSERT_EQ(bands.Bands().size(), 3u);
    RenderBanded(bands);
    ExpectColour(At(kSize / 2, 29), {255, 0, 0}, "box under the wash");
    ExpectColour(At(2, 2), {128, 0, 128}, "sky under the wash");
    ExpectColour(At(kSize / 2, 31), {0, 255, 0}, "the bar");
    ExpectColour(At(kSize / 2, 34), {255, 0, 0}, "box as it stands");
    ExpectColour(At(2, kSize - 2), {0, 0, 255}, "sky as it stands");
}

// Each band draws only the boxes that reach its rows: one box high up and a green one low down,
// each wholly in its own band, still show, and the band between them shows the sky.
TEST_F(GlRendererTest, ABoxWhollyInOneBandIsDrawnThereAndOnlyThere) {
    box->GetTransform().SetPosition({0, 3, 10});
    SceneObject& low = world.CreateObject("low box");
    low.GetTransform().SetPosition({0, -3, 10});
    low.AddComponent<MeshRenderer>(mesh,
                                   std::make_shared<Material>("green", glm::vec4(0, 1, 0, 1)));
    ViewBands bands;
    bands.Reset(kSize);
    ASSERT_TRUE(bands.LayUnder(24, 40, {1.0f, 1.0f, 1.0f, 0.5f}));
    ASSERT_EQ(bands.Bands().size(), 3u);
    RenderBanded(bands);
    ExpectColour(At(kSize / 2, 48), {255, 0, 0}, "the high box");
    ExpectColour(At(kSize / 2, 15), {0, 255, 0}, "the low box");
    ExpectColour(At(kSize / 2, 32), {128, 128, 255}, "sky under the wash between them");
}

// A view at rest is copied back instead of drawn, and whatever changes shows at once.
TEST_F(GlRendererTest, AViewAtRestIsReusedUntilAnythingItIsDrawnFromChanges) {
    auto& bend = world.CreateObject("bend").AddComponent<WorldBendController>();
    struct Case {
        const char* name;
        std::function<void()> change;
        glm::ivec3 centre;
    } cases[] = {
        {"the material's colour",
         [&] { material->SetColor("_Color", glm::vec4(0, 1, 0, 1)); },
         {0, 255, 0}},
        {"the box moved away",
         [&] {
             box->GetTransform().SetPosition({0, 20, 10});
         },
         {0, 0, 255}},
        {"the box back",
         [&] {
             box->GetTransform().SetPosition({0, 0, 10});
         },
         {0, 255, 0}},
        {"the world bent away", [&] { bend.SetHorizontalBendSize(3000); }, {0, 0, 255}},
        {"the sky's colour",
         [&] { RenderSettings::SetSkyColors(glm::vec4(1), glm::vec4(1)); },
         {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        ExpectColour(Centre(), c.centre, "drawn");
        EXPECT_FALSE(renderer.LastFrame().viewReused);
        Centre();
        ExpectColour(Centre(), c.centre, "reused");
        EXPECT_TRUE(renderer.LastFrame().viewReused);
        EXPECT_GT(renderer.LastFrame().drawCalls, 0u) << "the figures of the view it copies";
    }
    ViewBands washed;
    washed.Reset(kSize, {{0.5f, 0.0f, 0.0f}, 0.5f});
    renderer.Render(world, kSize, kSize, washed);
    EXPECT_FALSE(renderer.LastFrame().viewReused) << "the interface's tint changed";
}

// Where an opaque picture of the interface will lie, the view is neither drawn nor copied back;
// it shows there again as soon as the picture goes.
TEST_F(GlRendererTest, AHoleTheInterfaceCoversIsLeftUntouchedUntilItGoes) {
    ViewBands holed;
    holed.Reset(kSize);
    ASSERT_TRUE(holed.CutHole({kSize / 2, 0, kSize, kSize}));  // the right half
    ViewBands whole;
    whole.Reset(kSize);
    const glm::ivec3 untouched{255, 0, 255}, box{255, 0, 0}, sky{0, 0, 255};
    struct Frame {
        const char* name;
        const ViewBands& bands;
        bool reused;
        glm::ivec3 right, skyRight;  // right of the middle, in the right half's sky
    } frames[] = {
        {"drawn", holed, false, untouched, untouched},
        {"drawn again, the view kept", holed, false, untouched, untouched},
        {"copied back", holed, true, untouched, untouched},
        {"the picture gone", whole, false, box, sky},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        renderer.Clear(kSize, kSize, {1.0f, 0.0f, 1.0f});
        renderer.Render(world, kSize, kSize, f.bands);
        renderer.ReadPixels(kSize, kSize, rgba);
        auto at = [&](int x, int y) {
            const uint8_t* p = &rgba[(size_t(y) * kSize + x) * 4];
            return glm::ivec3(p[0], p[1], p[2]);
        };
        EXPECT_EQ(renderer.LastFrame().viewReused, f.reused);
        ExpectColour(at(kSize / 2 - 2, kSize / 2), box, "the box left of the middle");
        ExpectColour(at(2, 2), sky, "the sky on the left");
        ExpectColour(at(kSize / 2 + 2, kSize / 2), f.right, "the box right of the middle");
        ExpectColour(at(kSize - 3, 2), f.skyRight, "the sky on the right");
    }
}

TEST_F(GlRendererTest, AViewTheInterfaceHidesIsOnlyCleared) {
    renderer.Render(world, kSize, kSize);
    renderer.Clear(kSize, kSize, {0.0f, 1.0f, 0.0f});
    renderer.ReadPixels(kSize, kSize, rgba);
    ExpectColour({rgba[0], rgba[1], rgba[2]}, {0, 255, 0}, "the clear colour");
    EXPECT_EQ(renderer.LastFrame().triangles, 0u);
    EXPECT_EQ(renderer.LastFrame().drawCalls, 0u);
}

TEST_F(GlRendererTest, AMeshGivesItsArraysUpOnceUploadedAndStillDraws) {
    renderer.SetReleaseUploadedMeshes(true);
    ExpectColour(Centre(), {255, 0, 0}, "first upload");
    EXPECT_TRUE(mesh->ArraysReleased());
    EXPECT_TRUE(mesh->Vertices().empty());
    ExpectColour(Centre(), {255, 0, 0}, "drawn from the GPU copy");
    EXPECT_EQ(renderer.LastFrame().triangles, 12u + RenderQueue::kSkyTriangles);

    // a mesh rewritten every frame keeps what it needs to be uploaded again
    auto kept = MeshBuilder().AddBox({0, 0, 0}, {2, 2, 2}, glm::vec4(0, 1, 0, 1)).Build();
    kept->SetKeepArrays(true);
    box->SetMesh(kept);
    Centre();
    EXPECT_FALSE(kept->ArraysReleased());
    std::vector<glm::vec3> moved = kept->Vertices();
    for (glm::vec3& v : moved) v.x += 100;  // off screen
    kept->SwapVertices(moved);
    ExpectColour(Centre(), {0, 0, 255}, "the moved box is gone");
}
