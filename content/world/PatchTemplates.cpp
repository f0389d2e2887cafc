/*
 * Builds the road patches: asphalt, markings, roadside scenery and the triggers at both ends.
 * MeshesOf makes one road mesh and one scenery mesh for a type on first use and keeps them, so all
 * patches of that type share them. Of wraps them in a playable patch, ViewOf in a bare one with
 * meshes only. In patch space z runs from 0 to the length, x is 0 on the centre line, and `side`
 * is -1 or 1 for the two sides of the road.
 */
#include "content/world/PatchTemplates.h"

// Sections: palette; the road; scenery per kind; the template.

#include <array>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/EnvironmentPatch.h"
#include "game/world/MeshSubdivider.h"
#include "game/world/RoadSegmentRespawnCollider.h"

namespace content {

namespace {

using Type = game::EnvironmentPatchType;
using V = glm::vec3;
using C = glm::vec4;

// ---- palette ----
constexpr C asphalt{0.22f, 0.23f, 0.25f, 1};
constexpr C paint{0.95f, 0.95f, 0.9f, 1};
constexpr C yellowPaint{0.95f, 0.8f, 0.2f, 1};
constexpr C shoulder{0.5f, 0.49f, 0.46f, 1};
constexpr C grass{0.3f, 0.55f, 0.22f, 1};
constexpr C darkGrass{0.22f, 0.42f, 0.18f, 1};
constexpr C sand{0.86f, 0.72f, 0.48f, 1};
constexpr C pavement{0.62f, 0.62f, 0.6f, 1};
constexpr C dirt{0.55f, 0.45f, 0.3f, 1};
constexpr C water{0.16f, 0.36f, 0.58f, 1};
constexpr C concrete{0.68f, 0.67f, 0.64f, 1};
constexpr C trunk{0.42f, 0.28f, 0.16f, 1};

/// A flat band along the patch, cut every 10 m so that it bends with the road.
void Band(engine::MeshBuilder& b, float x, float y, float width, float length, const C& color) {
    // The strip is placed by its centre, so length / 2 makes it start at z 0. The cut count rounds
    // down: 100 m gives 10 pieces.
    b.AddRoadStrip({x, y, length / 2}, width, length, 1, static_cast<int>(length / 10), color);
}

// ---- the road ----

std::shared_ptr<engine::Mesh> RoadSurface(float length) {
    engine::MeshBuilder b;
    // four lanes of asphalt; the subdivider refines these few long quads
    b.AddRoadStrip({0, 0, length / 2}, 4 * PatchTemplates::laneWidth, length, 2,
                   static_cast<int>(length / 25), asphalt);
    return b.Build("road surface");
}

/// Shoulders, edge lines, the centre line and the lane dashes.
void Markings(engine::MeshBuilder& b, float length) {
    // With 3.5 m lanes the edge is at 7, the shoulder covers 7 to 9 and the edge line is centred
    // at 6.8. Lines lie 0.02 m up, because paint in the plane of the asphalt would fight with it
    // over depth.
    const float edge = 2 * PatchTemplates::laneWidth;
    for (float side : {-1.0f, 1.0f}) {
        Band(b, side * (edge + 1.0f), 0.0f, 2.0f, length, shoulder);
        Band(b, side * (edge - 0.2f), 0.02f, 0.15f, length, paint);
        // One strip a side makes a double line: each covers 0.06 to 0.18 m from the middle,
        // leaving a 0.12 m gap.
        Band(b, side * 0.12f, 0.02f, 0.12f, length, yellowPaint);
        // Dashes are 4 m long with 8 m between them; the first covers z 1 to 5.
        for (float z = 3; z < length; z += 12)
            b.AddBox({side * PatchTemplates::laneWidth, 0.02f, z}, {0.15f, 0.02f, 4}, paint);
    }
}

/// Ground on both sides of the road out to `reach` m.
void Ground(engine::MeshBuilder& b, float length, const C& color, float reach = 70) {
    // The ground starts where the road ends: with a half width of 9 and a reach of 70 it is 61 m
    // wide and centred at 39.5. It lies 0.03 m low so that it never shares a plane with the
    // shoulders or pavements at 0.
    const float width = reach - PatchTemplates::roadHalfWidth;
    for (float side : {-1.0f, 1.0f})
        Band(b, side * (PatchTemplates::roadHalfWidth + width / 2), -0.03f, width, length, color);
}

/// A cheap hash in [0, 1) so that scenery varies along the patch but is the same every run.
float Jitter(int i, int salt) {
    // The products are taken in int, so i must stay at 29 or below and salt at 110 or below to
    // avoid overflow; callers here pass at most 7 and 11. The same pair gives the same number, so
    // things that should vary apart need different salts. For i 0 and salt 3 the result is 0.989.
    const unsigned h = static_cast<unsigned>(i * 73856093) ^ static_cast<unsigned>(salt * 19349663);
    return static_cast<float>(h % 1000) / 1000.0f;
}

// ---- scenery per kind ----

void Tree(engine::MeshBuilder& b, V at, float scale) {
    // At scale 1 the trunk ends at 3 m, the crown covers 2.7 to 5.3 and the tip 4.9 to 6.3, so the
    // boxes overlap without gaps. The offsets are scaled too, which keeps the foot on the ground.
    b.AddBox(at + V(0, 1.5f * scale, 0), V(0.5f, 3, 0.5f) * scale, trunk);
    b.AddBox(at + V(0, 4.0f * scale, 0), V(3.2f, 2.6f, 3.2f) * scale, darkGrass);
    b.AddBox(at + V(0, 5.6f * scale, 0), V(2.0f, 1.4f, 2.0f) * scale, grass);
}

void Green(engine::MeshBuilder& b, float length) {
    Ground(b, length, grass);
    for (int i = 0; i < 8; ++i)
        for (float side : {-1.0f, 1.0f}) {
            // Eight rows 12.5 m apart cover z 6 to 98.5 whatever the length, so a new patch length
            // needs a new row count. The salt for z differs by side, which staggers the trees;
            // distance and size share theirs, so the two trees of a row match in both.
            const float z = 6 + i * 12.5f + Jitter(i, side > 0 ? 1 : 2) * 5;
            Tree(b, {side * (13 + Jitter(i, 3) * 14), 0, z}, 0.9f + Jitter(i, 4) * 0.6f);
        }
    // rolling hills far off
    for (float side : {-1.0f, 1.0f})
        b.AddBox({side * 60, 3, length / 2}, {18, 6, length * 0.8f}, darkGrass);
}

void Desert(engine::MeshBuilder& b, float length) {
    Ground(b, length, sand);
    const C cactus{0.3f, 0.5f, 0.25f, 1};
    const C rock{0.7f, 0.42f, 0.26f, 1};
    for (int i = 0; i < 6; ++i)
        for (float side : {-1.0f, 1.0f}) {
            // Six rows reach at most z 94. Each rock lies 5 m further out and 4 m further on than
            // its cactus, is turned by half a radian more per row, and is sunk 0.1 m so no edge
            // floats.
            const float z = 8 + i * 16 + Jitter(i, 5) * 6;
            const V at{side * (12 + Jitter(i, side > 0 ? 6 : 7) * 16), 0, z};
            b.AddBox(at + V(0, 1.6f, 0), {0.6f, 3.2f, 0.6f}, cactus);
            b.AddBox(at + V(0.7f, 2.0f, 0), {0.9f, 0.4f, 0.4f}, cactus);
            b.AddBox(at + V(side * 5, 0.5f, 4), {2.4f, 1.2f, 2}, rock,
                     glm::angleAxis(0.5f * i, glm::vec3(0, 1, 0)));
        }
    // mesas on the horizon: red flat-topped cliffs
    for (float side : {-1.0f, 1.0f})
        b.AddBox({side * 62, 9, length / 2}, {20, 18, length * 0.6f}, rock);
}

void Downtown(engine::MeshBuilder& b, float length) {
    Ground(b, length, pavement, 40);
    const std::array<C, 4> facades{C{0.45f, 0.5f, 0.58f, 1}, C{0.62f, 0.6f, 0.55f, 1},
                                   C{0.36f, 0.38f, 0.42f, 1}, C{0.55f, 0.42f, 0.36f, 1}};
    const C glass{0.55f, 0.72f, 0.85f, 1};
    for (int i = 0; i < 5; ++i)
        for (float side : {-1.0f, 1.0f}) {
            // Buildings are 22 to 62 m high. A box is placed by its centre, so half the height
            // stands it on the ground. At 16 m long every 20 m they leave 4 m gaps.
            const float height = 22 + Jitter(i, side > 0 ? 8 : 9) * 40;
            const float z = 10 + i * 20;
            const V at{side * 21, height / 2, z};
            // Adding 1 on the positive side gives facing buildings different colours: row 0 uses 0
            // and 1, row 3 uses 3 and 0.
            b.AddBox(at, {14, height, 16}, facades[(i + (side > 0)) % 4]);
            // a band of glass on the face towards the road
            b.AddBox(at + V(-side * 7.05f, 0, 0), {0.1f, height * 0.8f, 12}, glass);
        }
}

void House(engine::MeshBuilder& b, V at, float side, const C& wall, const C& roof) {
    b.AddBox(at + V(0, 1.6f, 0), {7, 3.2f, 8}, wall);
    // The quarter turn lays the wedge's 8.4 m side along the road, 0.2 m past the 8 m wall at each
    // end. The second wedge gets a further half turn, so the two halves slope opposite ways, and
    // they overlap by 0.1 m at the ridge.
    const glm::quat face =
        glm::angleAxis(glm::radians(side > 0 ? -90.0f : 90.0f), glm::vec3(0, 1, 0));
    b.AddWedge(at + V(side * 1.75f, 4.2f, 0), {8.4f, 2, 3.6f}, roof, face);
    b.AddWedge(at + V(-side * 1.75f, 4.2f, 0), {8.4f, 2, 3.6f}, roof,
               glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) * face);
}

void Residential(engine::MeshBuilder& b, float length) {
    Ground(b, length, grass, 50);
    // From the road outwards come the pavement at 9 to 13 m, the hedge around 14 and the house
    // from 18.5. Hedges are 14 m long every 20 m, which leaves a 6 m opening between neighbours.
    for (float side : {-1.0f, 1.0f}) Band(b, side * 11, 0.0f, 4, length, pavement);
    const std::array<C, 3> walls{C{0.9f, 0.88f, 0.8f, 1}, C{0.75f, 0.82f, 0.9f, 1},
                                 C{0.92f, 0.8f, 0.7f, 1}};
    const C roof{0.35f, 0.3f, 0.34f, 1};
    const C hedge{0.2f, 0.4f, 0.2f, 1};
    for (int i = 0; i < 5; ++i)
        for (float side : {-1.0f, 1.0f}) {
            const float z = 10 + i * 20;
            House(b, {side * 22, 0, z}, side, walls[(i + (side > 0)) % 3], roof);
            b.AddBox({side * 14, 0.5f, z}, {0.8f, 1, 14}, hedge);
        }
}

void Village(engine::MeshBuilder& b, float length) {
    Ground(b, length, C{0.45f, 0.58f, 0.25f, 1});
    for (float side : {-1.0f, 1.0f}) Band(b, side * 11.5f, 0.0f, 5, length, dirt);
    const C stone{0.85f, 0.82f, 0.72f, 1};
    const C thatch{0.72f, 0.2f, 0.14f, 1};
    const C hay{0.9f, 0.78f, 0.35f, 1};
    const C wood{0.5f, 0.34f, 0.2f, 1};
    for (int i = 0; i < 3; ++i)
        for (float side : {-1.0f, 1.0f}) {
            // Three rows start near z 15, 48 and 81, each up to 6 m later. Both sides use the same
            // salts, so the houses of a row face each other at equal distance. The hay stands 12 m
            // further on, at most at z 99.
            const float z = 15 + i * 33 + Jitter(i, 10) * 6;
            House(b, {side * (24 + Jitter(i, 11) * 8), 0, z}, side, stone, thatch);
            b.AddCylinder({side * 17, 0.8f, z + 12}, 0.9f, 1.6f, 6, engine::Axis::Y, hay);
        }
    for (float side : {-1.0f, 1.0f}) {
        // Posts stand every 10 m just outside the dirt strip, which ends at 14 m, and one flat
        // rail at 0.9 m joins them.
        for (float z = 2; z < length; z += 10)
            b.AddBox({side * 14.5f, 0.6f, z}, {0.2f, 1.2f, 0.2f}, wood);
        Band(b, side * 14.5f, 0.9f, 0.1f, length, wood);
    }
}

void Tunnel(engine::MeshBuilder& b, float length) {
    const C wall{0.55f, 0.52f, 0.48f, 1};
    const C ceiling{0.32f, 0.31f, 0.3f, 1};
    const C lamp{1.0f, 0.85f, 0.5f, 1};
    const float x = PatchTemplates::roadHalfWidth + 0.5f;
    // The count rounds down but each piece is length / pieces long, so they fill the patch
    // exactly: 205 m would give 20 pieces of 10.25 m.
    const int pieces = static_cast<int>(length / 10);
    for (int i = 0; i < pieces; ++i) {
        const float z = (i + 0.5f) * length / pieces;
        const float piece = length / pieces;
        // The walls are 1 m thick and centred half a metre outside the road, so their inner faces
        // stand right at its edge. They meet the ceiling's underside at 7 m, and a lamp hangs
        // below it in every second piece.
        for (float side : {-1.0f, 1.0f}) b.AddBox({side * x, 3.5f, z}, {1, 7, piece}, wall);
        b.AddBox({0, 7.5f, z}, {2 * x + 2, 1, piece}, ceiling);
        if (i % 2 == 0) b.AddBox({0, 6.95f, z}, {1.2f, 0.1f, 3}, lamp);
    }
    // the portal faces at both ends, hills over the mouth
    for (float z : {0.5f, length - 0.5f})
        b.AddBox({0, 11, z}, {60, 7, 1}, C{0.3f, 0.45f, 0.25f, 1});
}

void Bridge(engine::MeshBuilder& b, float length) {
    const float x = PatchTemplates::roadHalfWidth;
    // The three strips of water meet at -9 and 9 and cover x -71 to 71 without a gap, 12 m below
    // the road.
    Band(b, -40, -12, 62, length, water);
    Band(b, 40, -12, 62, length, water);
    Band(b, 0, -12, 18, length, water);
    const C rail{0.85f, 0.25f, 0.2f, 1};
    for (float side : {-1.0f, 1.0f}) {
        Band(b, side * (x + 0.2f), 1.0f, 0.25f, length, rail);
        for (float z = 2; z < length; z += 8)
            b.AddBox({side * (x + 0.2f), 0.5f, z}, {0.2f, 1, 0.2f}, rail);
        // The piers rise from the water at -12 to road level. Starting at 25 with a 50 m step
        // keeps the spacing even from one bridge patch to the next when the length is a multiple
        // of 50.
        for (float z = 25; z < length; z += 50) {
            b.AddBox({side * (x - 1), -6, z}, {2, 12, 3}, concrete);
            b.AddBox({side * (x + 0.2f), 8, z}, {0.5f, 16, 0.5f}, rail);
        }
    }
    Band(b, 0, -0.6f, 2 * x, length, concrete);  // the deck's underside
}

// ---- the template ----

struct PatchMeshes {
    std::shared_ptr<engine::Mesh> road;
    std::shared_ptr<engine::Mesh> scenery;
};

const PatchMeshes& MeshesOf(Type type) {
    // The type's value is the index, so a new type must fit within these eight slots or the array
    // must grow. The slots live as long as the program, which keeps the returned reference valid.
    static std::array<PatchMeshes, 8> built;
    PatchMeshes& m = built[static_cast<size_t>(type)];
    // A set road marks the slot as built.
    if (m.road) return m;
    const float length = PatchTemplates::LengthOf(type);
    m.road = RoadSurface(length);
    // every scene that lays the road refines copies of it, after other patches have drawn it
    m.road->SetKeepArrays(true);
    engine::MeshBuilder b;
    Markings(b, length);
    switch (type) {
        case Type::green:
            Green(b, length);
            break;
        case Type::desert:
            Desert(b, length);
            break;
        case Type::cityDowntown:
            Downtown(b, length);
            break;
        case Type::cityResidential:
            Residential(b, length);
            break;
        case Type::village:
            Village(b, length);
            break;
        case Type::tunnel:
            Tunnel(b, length);
            break;
        case Type::bridge:
            Bridge(b, length);
            break;
        // This type still gets asphalt and markings, but no ground beside them.
        case Type::none:
            break;
    }
    m.scenery = b.Build("scenery");
    return m;
}

const char* NameOf(Type type) {
    switch (type) {
        case Type::green:
            return "GreenPatch";
        case Type::desert:
            return "DesertPatch";
        case Type::cityDowntown:
            return "CityDowntownPatch";
        case Type::cityResidential:
            return "CityResidentialPatch";
        case Type::village:
            return "VillagePatch";
        case Type::tunnel:
            return "TunnelPatch";
        case Type::bridge:
            return "BridgePatch";
        case Type::none:
            break;
    }
    return "Patch";
}

void AddSegmentTrigger(engine::SceneObject& root, Type type, float length, bool start) {
    engine::SceneObject& o =
        root.GetWorld().CreateObject(start ? "SegmentStart" : "SegmentEnd", &root);
    o.SetTag("RoadSegmentRespawner");
    // The box is 1 m deep and 1 m inside its end, covering z 0.5 to 1.5 at the start. Half a metre
    // stays free at each end, so the triggers of two patches laid end to end do not overlap.
    o.GetTransform().SetLocalPosition({0, 1, start ? 1.0f : length - 1.0f});
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize({2 * PatchTemplates::roadHalfWidth, 2, 1});
    auto& marker = o.AddComponent<game::RoadSegmentRespawnCollider>();
    marker.isPatchStartCollider = start;
    marker.myPatchType = type;
    marker.myPatchLength = length;
}

void AddMeshes(engine::SceneObject& root, Type type, bool refined) {
    // One material serves every patch, since the colours are baked into the meshes. Only the road
    // can get a subdivider; the scenery keeps the cuts it was built with.
    static const auto material = std::make_shared<engine::Material>("world");
    const PatchMeshes& meshes = MeshesOf(type);
    engine::World& world = root.GetWorld();
    engine::SceneObject& road = world.CreateObject("Road", &root);
    road.AddComponent<engine::MeshRenderer>(meshes.road, material);
    if (refined) road.AddComponent<game::MeshSubdivider>();
    world.CreateObject("Scenery", &root)
        .AddComponent<engine::MeshRenderer>(meshes.scenery, material);
}

}  // namespace

float PatchTemplates::LengthOf(Type type) {
    return type == Type::tunnel || type == Type::bridge ? specialLength : normalLength;
}

engine::Template PatchTemplates::Of(Type type) {
    return {NameOf(type), [type](engine::SceneObject& root) {
                const float length = LengthOf(type);
                auto& patch = root.AddComponent<game::EnvironmentPatch>();
                patch.type = type;
                patch.length = length;
                // AddMeshes comes before PopulateMeshSubdividers so that the road's subdivider is
                // already in the tree, and the subdivision level follows last.
                AddMeshes(root, type, true);
                AddSegmentTrigger(root, type, length, true);
                AddSegmentTrigger(root, type, length, false);
                patch.PopulateMeshSubdividers();
                patch.MeshSubdividersSubdivisionLevel();
            }};
}

// The name gains a suffix, as in "GreenPatchView". Without the patch component and triggers, such
// a view takes no part in the recycling of the road.
engine::Template PatchTemplates::ViewOf(Type type) {
    return {std::string(NameOf(type)) + "View",
            [type](engine::SceneObject& root) { AddMeshes(root, type, false); }};
}

}  // namespace content
