/*
 * Builds a bike's instruments as objects with generated meshes, then keeps their digits current.
 * Configure stores the dial scales in the settings and Build reads them back to place the marks,
 * so Configure has to run first on the same settings. Build links the needles and the speed text
 * to the controller, which drives them from then on. After each frame's movement OnAfterFrame
 * writes the gear text and lets both segment displays pick up whatever changed.
 */
#include "content/bikes/Dashboard.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/rider/BikeController.h"
#include "game/rider/BikeSettings.h"

// Layout on the face (x right, z up, metres): the rev counter left and the speedometer right,
// the digital panel under them with the gear on its left and the speed on its right.

namespace content {

namespace {

using glm::vec3;
using glm::vec4;

constexpr float kDialRadius = 0.058f;
// The rings reach 0.064 from their centres, so at this spacing 16 mm stay free between them and 4
// mm between them and the panel's top edge at -0.056. A larger dial needs these moved too.
constexpr float kDialX = 0.072f, kDialZ = 0.012f;
constexpr float kPanelZ = -0.078f;
constexpr float kDigitHeight = 0.03f;
constexpr vec4 kHousing{0.06f, 0.06f, 0.065f, 1};
constexpr vec4 kFace{0.02f, 0.02f, 0.025f, 1};
constexpr vec4 kRing{0.6f, 0.62f, 0.66f, 1};
constexpr vec4 kMark{0.92f, 0.92f, 0.9f, 1};
constexpr vec4 kRedMark{0.95f, 0.15f, 0.1f, 1};
constexpr vec4 kPanel{0.05f, 0.09f, 0.08f, 1};
constexpr vec4 kNeedle{1.0f, 0.35f, 0.08f, 1};
constexpr vec4 kDigits{0.55f, 1.0f, 0.85f, 1};

// The lower bound of one step keeps the result positive for a zero or negative value (given a
// positive step), which matters because AddDial divides by the full scale.
float RoundUp(float value, float step) {
    return std::max(step, std::ceil(value / step) * step);
}

// The direction a needle points at `degrees`, on the face.
vec3 Along(float degrees) {
    const float a = glm::radians(degrees);
    return {std::sin(a), 0, std::cos(a)};
}

// A flat quad on the face, turned to face the rider (+y).
void FaceQuad(engine::MeshBuilder& b, vec3 c[4], const vec4& color) {
    // A negative y means the corners run the wrong way round for a face toward +y. Swapping the
    // second and fourth reverses the winding and keeps the outline, but it also reorders the
    // caller's array.
    if (glm::cross(c[1] - c[0], c[2] - c[0]).y < 0) std::swap(c[1], c[3]);
    b.AddQuad(c[0], c[1], c[2], c[3], color);
}

// One dial at `centre`: a face, a ring, a mark every `step` of `fullScale` and red ones from
// `redFrom` on.
void AddDial(engine::MeshBuilder& b, const vec3& centre, float fullScale, float step,
             float redFrom) {
    b.AddCylinder(centre + vec3(0, -0.003f, 0), kDialRadius, 0.004f, 14, engine::Axis::Y, kFace);
    // As thick as the face but 1 mm lower and 6 mm wider, so only a rim of it shows around the
    // face.
    b.AddCylinder(centre + vec3(0, -0.004f, 0), kDialRadius + 0.006f, 0.004f, 14, engine::Axis::Y,
                  kRing);
    // Rounding, not truncating, keeps the last mark when the float division lands just under a
    // whole number. With a full scale of 320 and a step of 20 this is 16, and the loop draws 17
    // marks, zero included.
    const int marks = static_cast<int>(std::lround(fullScale / step));
    for (int i = 0; i <= marks; ++i) {
        const float value = static_cast<float>(i) * step;
        const float angle = Dashboard::needleAtZero +
                            (Dashboard::needleAtMax - Dashboard::needleAtZero) * value / fullScale;
        // The same linear map from value to angle that the settings give the needles, so marks and
        // needles agree: 160 of 320 comes out at 0 degrees, straight up. `v` is `u` turned a
        // quarter on the face and gives the mark its width.
        const vec3 u = Along(angle), v(u.z, 0, -u.x);
        const vec3 mid = centre + vec3(0, 0.0005f, 0) + u * (kDialRadius - 0.008f);
        const float len = 0.006f, wide = 0.0018f;
        vec3 c[4] = {mid - u * len - v * wide, mid + u * len - v * wide, mid + u * len + v * wide,
                     mid - u * len + v * wide};
        FaceQuad(b, c, value >= redFrom ? kRedMark : kMark);
    }
}

std::shared_ptr<engine::Mesh> Face(const game::BikeSettings& s) {
    engine::MeshBuilder b;
    b.AddRoundedBox({0, -0.022f, -0.012f}, {0.3f, 0.036f, 0.2f}, 0.012f, kHousing);
    AddDial(b, {-kDialX, 0, kDialZ}, s.maxAnalogRpmIndicatorValue, 1000,
            s.engine.MaxEngineRPM - 1500);
    // The red start lies one above full scale, so this dial gets no red marks.
    AddDial(b, {kDialX, 0, kDialZ}, s.maxAnalogSpeedIndicatorValue, 20,
            s.maxAnalogSpeedIndicatorValue + 1);
    vec3 panel[4] = {{-0.068f, 0.0005f, kPanelZ - 0.022f},
                     {-0.068f, 0.0005f, kPanelZ + 0.022f},
                     {0.068f, 0.0005f, kPanelZ + 0.022f},
                     {0.068f, 0.0005f, kPanelZ - 0.022f}};
    FaceQuad(b, panel, kPanel);
    return b.Build("instruments");
}

std::shared_ptr<engine::Mesh> Needle() {
    engine::MeshBuilder b;
    // Modelled from the pivot along +z, so that a turn about the object's local y sweeps it round
    // the dial. It runs from 3 mm behind the pivot to 49 mm out, just into the marks, which begin
    // at 44 mm.
    b.AddBox({0, 0.001f, 0.5f * (kDialRadius - 0.012f)}, {0.004f, 0.002f, kDialRadius - 0.006f},
             kNeedle);
    b.AddCylinder({0, 0.002f, 0}, 0.008f, 0.004f, 8, engine::Axis::Y, kHousing);
    return b.Build("needle");
}

engine::SceneObject& Child(engine::SceneObject& parent, const char* name, const vec3& at) {
    engine::SceneObject& o = parent.GetWorld().CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    return o;
}

// Cells left to right from `left`, one glyph wide apart, lit by `material`.
void AddCells(SegmentDisplay& display, engine::SceneObject& parent, const char* name,
              const vec3& left, int count, float scale,
              const std::shared_ptr<engine::Material>& material) {
    for (int i = 0; i < count; ++i) {
        const float step = 0.72f * kDigitHeight * scale;
        engine::SceneObject& cell =
            Child(parent, name, left + vec3(step * static_cast<float>(i), 0, 0));
        cell.GetTransform().SetLocalScale(vec3(scale));
        // A cell starts without a mesh and so draws nothing until Refresh gives it a glyph.
        display.cells.emplace_back(cell.AddComponent<engine::MeshRenderer>(nullptr, material));
    }
}

}  // namespace

void Dashboard::Configure(game::BikeSettings& s, float topSpeedKmh) {
    s.hasAnalogRpmIndicator = true;
    // Leaves at least 500 rpm above the limit: 13000 gives 13500, rounded up to 14000. Face then
    // starts the red at 11500, so the marks from 12000 on are red.
    s.maxAnalogRpmIndicatorValue = RoundUp(s.engine.MaxEngineRPM + 500, 1000);
    s.analogRpmIndicatorAngleAtZero = needleAtZero;
    s.analogRpmIndicatorAngleAtMax = needleAtMax;
    s.hasAnalogSpeedIndicator = true;
    // A top speed of 299 gives 309, rounded up to 320. Multiples of 40 also divide evenly by the
    // dial's step of 20, so the last mark falls on full scale.
    s.maxAnalogSpeedIndicatorValue = RoundUp(topSpeedKmh + 10, 40);
    s.analogSpeedIndicatorAngleAtZero = needleAtZero;
    s.analogSpeedIndicatorAngleAtMax = needleAtMax;
    s.isAnalogSpeedIndicatorMph = false;
    s.hasDigitalSpeedIndicator = true;
}

Dashboard& Dashboard::Build(engine::SceneObject& parent, const glm::vec3& at, float tilt,
                            const game::BikeSettings& settings, game::BikeController* controller) {
    engine::SceneObject& root = Child(parent, "Dashboard", at);
    // At a tilt of 0 the turn of -90 degrees stands the face upright: its +z points up and its +y
    // back at the rider. A larger tilt turns the face further skyward.
    root.GetTransform().SetLocalEulerAngles({tilt - 90, 0, 0});
    root.AddComponent<engine::MeshRenderer>(Face(settings),
                                            std::make_shared<engine::Material>("instruments"));
    auto& dash = root.AddComponent<Dashboard>();
    dash.bike = engine::Ref<game::BikeController>(controller);

    // needles and digits are backlit: unlit, so that they read at night
    auto lit = std::make_shared<engine::Material>("instrument lights");
    lit->SetUnlit(true);
    auto needle = Needle();
    engine::SceneObject& rpm = Child(root, "RpmNeedle", {-kDialX, 0, kDialZ});
    rpm.AddComponent<engine::MeshRenderer>(needle, lit);
    engine::SceneObject& speedNeedle = Child(root, "SpeedNeedle", {kDialX, 0, kDialZ});
    speedNeedle.AddComponent<engine::MeshRenderer>(needle, lit);

    // One glyph set serves both displays. The glyphs are white, so the colour of the digits comes
    // from the material.
    auto glyphs = SegmentDisplay::MakeGlyphs(kDigitHeight);
    auto litDigits = std::make_shared<engine::Material>("instrument digits", kDigits);
    litDigits->SetUnlit(true);
    engine::SceneObject& gearReadout = Child(root, "GearReadout", {-0.046f, 0.001f, kPanelZ});
    dash.gearText = engine::Ref<engine::Text>(gearReadout.AddComponent<engine::Text>(""));
    dash.gear.source = dash.gearText;
    dash.gear.glyphs = glyphs;
    AddCells(dash.gear, root, "GearDigit", {-0.046f, 0.001f, kPanelZ}, 1, 1.3f, litDigits);
    engine::SceneObject& speedReadout = Child(root, "SpeedReadout", {0.02f, 0.001f, kPanelZ});
    auto& speedText = speedReadout.AddComponent<engine::Text>("");
    dash.speed.source = engine::Ref<engine::Text>(speedText);
    dash.speed.glyphs = glyphs;
    // Three cells show up to 999; Refresh aligns right, so a longer text would lose its leading
    // characters.
    AddCells(dash.speed, root, "SpeedDigit", {0.0f, 0.001f, kPanelZ}, 3, 1.0f, litDigits);

    // The controller writes the same text object that `dash.speed` reads. Without a controller
    // nothing here turns the needles, and they stay pointing straight up.
    if (controller) {
        controller->analogRpmIndicator = engine::Ref<engine::SceneObject>(rpm);
        controller->analogSpeedIndicator = engine::Ref<engine::SceneObject>(speedNeedle);
        controller->digitalSpeedIndicatorText = engine::Ref<engine::Text>(speedText);
    }
    return dash;
}

void Dashboard::OnAfterFrame() {
    // The text is set before the refresh so that a gear change shows in the same frame. The
    // formatted characters live only until the end of this statement.
    if (bike && gearText) gearText->SetText(fmt::format_int(bike->GetGear()).c_str());
    gear.Refresh();
    speed.Refresh();
}

}  // namespace content
