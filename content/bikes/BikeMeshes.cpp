/*
 * Builds a bike's meshes from boxes, wedges, tubes and lathes, sized by a BikeShape and coloured
 * by a BikeLook. Make is the way in: the Add functions write into one shared MeshBuilder that
 * becomes the body, while wheels, handlebar and lamps come from builders of their own. Parts meet
 * because they are placed from the same few points: the steering head, the swingarm pivot, the
 * lamp point and the tail point. z points forward, y up from the ground and x across, in metres.
 */
#include "content/bikes/BikeMeshes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/MeshBuilder.h"

// Sections: colours and shared figures; wheels; frame and running gear; tank, seat and tail;
// fairings and lamps by style; exhaust, mirrors and luggage; handlebar; the whole set.

namespace content {

namespace {

using engine::MeshBuilder;
using glm::vec3;
using glm::vec4;

constexpr vec4 kTyre{0.06f, 0.06f, 0.065f, 1};
constexpr vec4 kDarkMetal{0.2f, 0.21f, 0.23f, 1};
constexpr vec4 kMetal{0.55f, 0.56f, 0.6f, 1};
constexpr vec4 kChrome{0.82f, 0.84f, 0.88f, 1};
constexpr vec4 kBlack{0.08f, 0.08f, 0.09f, 1};
constexpr vec4 kLeather{0.11f, 0.1f, 0.09f, 1};
constexpr vec4 kGlass{0.16f, 0.22f, 0.28f, 1};
constexpr vec4 kHeadLens{1.0f, 0.97f, 0.86f, 1};
constexpr vec4 kTailLens{0.9f, 0.06f, 0.05f, 1};
constexpr int kWheelSides = 10;

// A positive angle tips the top forward and the front end down: Pitch(30) takes a point straight
// up at distance r to 0.87 r up and 0.5 r forward.
glm::quat Pitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), vec3(1, 0, 0));
}

// The tail light's place: the back of the seat unit, or of the top box on a tourer.
vec3 TailPoint(const BikeShape& s) {
    // The top box ends 0.04 ahead of -HalfLength() and the lens is 0.02 deep, so centred at 0.03
    // its front face lies flush on the box. The height is that of the box's centre; a box moved in
    // AddLuggage needs the same change here.
    if (s.panniers) return {0, s.seatHeight + 0.14f, -s.HalfLength() + 0.03f};
    return {0, s.seatHeight - 0.02f, -s.HalfLength() + 0.06f};
}

// Lamp housing, lens and headLampPoint all start from this point, so a lamp moved here stays in
// one piece. Twin and Slim leave the switch and share the last line.
vec3 FrontLampPoint(const BikeShape& s) {
    const vec3 head = BikeMeshes::SteeringHead(s);
    switch (s.lamp) {
        case HeadLamp::Round:
            return head + vec3(0, -0.1f, 0.2f);
        case HeadLamp::Plate:
            return head + vec3(0, -0.14f, 0.17f);
        case HeadLamp::Twin:
        case HeadLamp::Slim:
            break;
    }
    return head + vec3(0, -0.12f, s.fairing == Fairing::Touring ? 0.4f : 0.45f);
}

// ---- wheels ----

// A wheel around its axle (the local x axis): a round-shouldered tyre, a narrow rim in the trim
// colour and a cast wheel of five trim spokes over a hub disc that sets them off (dark behind a
// light trim, grey behind a dark one), so that it reads as a wheel and not a plate and its turning
// shows; the front one carries a brake disc on its left.
std::shared_ptr<engine::Mesh> Wheel(float radius, float width, const vec4& trim, bool disc) {
    MeshBuilder b;
    // The lathe profiles are pairs of radius and place along the axis, with the axis on y; this
    // turn of -90 degrees about z lays y along +x, the axle.
    const glm::quat alongX = glm::angleAxis(glm::radians(-90.0f), vec3(0, 0, 1));
    // A radius of 0.3 gives rim 0.225 and rimIn 0.19. The fixed steps add up to 0.11, so the
    // radius must be larger than that for the spokes to have any length.
    const float h = 0.5f * width, rim = radius - 0.075f, rimIn = rim - 0.035f;
    // The profile returns to its first point to close the ring; without the last pair the tyre
    // would have no inner wall. Only the middle reaches the full radius, the shoulders stay 0.02
    // below it.
    b.AddLathe(
        {0, 0, 0},
        {{rim, -h}, {radius - 0.02f, -h}, {radius, 0}, {radius - 0.02f, h}, {rim, h}, {rim, -h}},
        kWheelSides, kTyre, alongX);
    const float rimHalf = 0.32f * width;
    b.AddLathe(
        {0, 0, 0},
        {{rimIn, -rimHalf}, {rim, -rimHalf}, {rim, rimHalf}, {rimIn, rimHalf}, {rimIn, -rimHalf}},
        kWheelSides, trim, alongX);
    // Brightness as the eye weighs it, green most. The default trim gives 0.27 + 0.53 + 0.10 =
    // 0.90, above 0.35, so its hub disc is black.
    const float trimLight = glm::dot(glm::vec3(trim), vec3(0.3f, 0.59f, 0.11f));
    b.AddCylinder({0, 0, 0}, rimIn, 0.3f * width, kWheelSides, engine::Axis::X,
                  trimLight > 0.35f ? kBlack : kMetal);
    // Each box is centred at half of rimIn and is rimIn long, so it runs from the axle to the rim;
    // `turn` has to move the centre as well as the box.
    for (int i = 0; i < 5; ++i) {
        const glm::quat turn = glm::angleAxis(glm::radians(72.0f * i), vec3(1, 0, 0));
        b.AddBox(turn * vec3(0, 0.5f * rimIn, 0), {0.42f * width, rimIn, 0.04f}, trim, turn);
    }
    b.AddCylinder({0, 0, 0}, 0.06f, 0.62f * width, 6, engine::Axis::X, kMetal);
    if (disc)
        b.AddCylinder({-0.3f * width, 0, 0}, 0.55f * rim, 0.01f, kWheelSides, engine::Axis::X,
                      kMetal);
    return b.Build("wheel");
}

// ---- frame and running gear ----

vec3 SwingarmPivot(const BikeShape& s) {
    // Engine, swingarm, frame spars, fairing sides and exhaust are all placed from here. With a
    // length of 2 it lies 0.58 ahead of the rear axle.
    return {0, s.wheelRadius + 0.12f, s.RearAxleZ() + 0.29f * s.length};
}

void AddForksAndFender(MeshBuilder& b, const BikeShape& s, const vec4& paint) {
    const vec3 axle(0, s.wheelRadius, s.FrontAxleZ());
    const vec3 head = BikeMeshes::SteeringHead(s);
    const vec3 mid = glm::mix(axle, head, 0.45f);
    for (float x : {-0.085f, 0.085f}) {
        b.AddTube(axle + vec3(x, 0, 0), mid + vec3(x, 0, 0), 0.032f, 0.032f, 6, kDarkMetal);
        b.AddTube(mid + vec3(x, 0, 0), head + vec3(x, 0, 0), 0.024f, 0.024f, 6, kChrome);
    }
    b.AddBox(head + vec3(0, -0.02f, 0), {0.24f, 0.04f, 0.08f}, kDarkMetal);
    // the front fender follows the tyre, or rides high under the lamp on a supermoto
    const float r = s.wheelRadius + (s.style == BikeStyle::Supermoto ? 0.12f : 0.03f);
    for (float a : {-30.0f, 0.0f, 30.0f}) {
        const glm::quat turn = Pitch(a);
        b.AddBox(axle + turn * vec3(0, r, 0), {s.frontTyreWidth + 0.04f, 0.015f, 0.17f}, paint,
                 turn);
    }
}

void AddEngineAndSwingarm(MeshBuilder& b, const BikeShape& s, const vec4& trim) {
    const vec3 pivot = SwingarmPivot(s);
    // The block fills the room between pivot and front tyre, less 0.06 of clearance. With the
    // front axle at 0.7, a radius of 0.3 and the pivot at -0.1, front is 0.34, length 0.44 and the
    // centre 0.12. On a short bike the floor of 0.25 wins over the clearance.
    const float front = s.FrontAxleZ() - s.wheelRadius - 0.06f;
    const float length = std::max(0.25f, front - pivot.z);
    const vec3 engine(0, s.wheelRadius + 0.1f, pivot.z + 0.5f * length);
    b.AddRoundedBox(engine, {0.3f, 0.34f, length}, 0.06f, kDarkMetal);
    b.AddRoundedBox(engine + vec3(0, 0.22f, 0.05f), {0.26f, 0.16f, 0.6f * length}, 0.04f, kMetal);
    const vec3 axle(0, s.wheelRadius, s.RearAxleZ());
    for (float x : {-0.11f, 0.11f})
        b.AddTube(pivot + vec3(x, 0, 0), axle + vec3(x, 0, 0), 0.035f, 0.025f, 6, trim);
    // the frame spars from the steering head to the pivot
    const vec3 head = BikeMeshes::SteeringHead(s);
    for (float x : {-0.1f, 0.1f})
        b.AddTube(head + vec3(0.3f * x, -0.04f, -0.04f), pivot + vec3(x, 0.1f, 0), 0.03f, 0.03f, 5,
                  kMetal);
}

// ---- tank, seat and tail ----

void AddTankAndSeat(MeshBuilder& b, const BikeShape& s, const BikeLook& look) {
    const vec3 head = BikeMeshes::SteeringHead(s);
    const vec3 hip = s.Hip();
    // The seat reaches 0.18 ahead of the hip and the tank starts at 0.17, so the two overlap by
    // 0.01. The floor of 0.2 keeps the length positive when hip and head come close.
    const float tankBack = hip.z + 0.17f, tankFront = head.z - 0.04f;
    const float tankLength = std::max(0.2f, tankFront - tankBack);
    const bool cruiser = s.style == BikeStyle::Cruiser;
    const vec3 tank(0, s.seatHeight + (cruiser ? 0.14f : 0.1f), tankBack + 0.5f * tankLength);
    b.AddRoundedBox(tank, {cruiser ? 0.3f : 0.36f, 0.22f, tankLength}, cruiser ? 0.09f : 0.06f,
                    look.paint);
    // The tank's top face lies 0.11 above its centre, so a stripe 0.004 thick centred at 0.112
    // rests exactly on it.
    b.AddBox(tank + vec3(0, 0.112f, 0), {0.08f, 0.004f, 0.92f * tankLength}, look.trim);
    // the rider's seat, then the pillion behind it
    b.AddRoundedBox({0, s.seatHeight - 0.04f, hip.z}, {0.3f, 0.08f, 0.36f}, 0.03f, kLeather);
    // The tail runs from the back of the seat, 0.18 behind the hip, to 0.04 short of
    // -HalfLength(). With the hip at -0.2 and a half length of 1 it is 0.58 long, from -0.38 to
    // -0.96.
    const float tailLength = std::max(0.2f, hip.z - 0.18f + s.HalfLength() - 0.04f);
    const vec3 tail(0, s.seatHeight - 0.06f, hip.z - 0.18f - 0.5f * tailLength);
    b.AddRoundedBox(tail + vec3(0, 0.03f, 0.04f), {0.24f, 0.07f, 0.6f * tailLength}, 0.02f,
                    kLeather);
    const bool sharp = s.fairing == Fairing::Full;
    b.AddRoundedBox(tail + vec3(0, -0.05f, 0), {sharp ? 0.2f : 0.24f, 0.12f, tailLength}, 0.04f,
                    look.paint);
    // the plate hanger and the rear hugger
    const vec3 light = TailPoint(s);
    b.AddBox(light + vec3(0, -0.04f, -0.01f), {0.18f, 0.07f, 0.05f}, kBlack);
    b.AddBox(light + vec3(0, -0.2f, -0.04f), {0.2f, 0.14f, 0.01f}, look.trim, Pitch(-20));
    b.AddBox({0, s.wheelRadius * 2 + 0.03f, s.RearAxleZ() + 0.05f},
             {s.rearTyreWidth + 0.03f, 0.015f, 0.3f}, kBlack, Pitch(-12));
}

// ---- fairings and lamps by style ----

void AddFullFairing(MeshBuilder& b, const BikeShape& s, const BikeLook& look) {
    const vec3 head = BikeMeshes::SteeringHead(s);
    const bool touring = s.fairing == Fairing::Touring;
    const float width = touring ? 0.6f : 0.42f;
    const vec3 upper = head + vec3(0, -0.1f, 0.16f);
    b.AddRoundedBox(upper, {width, touring ? 0.4f : 0.3f, 0.42f}, 0.1f, look.paint);
    // the nose falls away forward; the screen rises back toward the rider
    b.AddWedge(upper + vec3(0, -0.02f, 0.3f), {width - 0.08f, 0.26f, 0.2f}, look.paint,
               Pitch(s.winglets ? 12.0f : 0.0f));
    // Adding half of screenHeight to the centre keeps the screen's foot 0.13 above the shell's
    // centre at any height, before the tilt.
    const float screenTilt = touring ? 8.0f : 0.0f;
    b.AddWedge(upper + vec3(0, 0.13f + 0.5f * s.screenHeight, 0.08f),
               {width - 0.14f, s.screenHeight, touring ? 0.16f : 0.32f}, kGlass, Pitch(screenTilt));
    // side panels over the engine, with a trim stripe each side, and the belly pan
    const vec3 pivot = SwingarmPivot(s);
    const float sideLength = std::max(0.3f, head.z + 0.1f - pivot.z);
    const vec3 side(0, s.wheelRadius + 0.28f, pivot.z + 0.5f * sideLength + 0.05f);
    b.AddRoundedBox(side, {width * 0.95f, 0.36f, sideLength}, 0.08f, look.paint);
    // The stripe's centre lies at 0.48 of the width and the panel's face at 0.475, so the stripe,
    // 0.01 thick, stands out of the paint instead of being buried in it.
    for (float x : {-1.0f, 1.0f})
        b.AddBox(side + vec3(x * width * 0.48f, 0.05f, 0.02f), {0.01f, 0.04f, 0.8f * sideLength},
                 look.trim);
    b.AddWedge(side + vec3(0, -0.24f, 0.05f), {width * 0.7f, 0.14f, sideLength * 0.8f}, kBlack,
               glm::angleAxis(glm::radians(180.0f), vec3(0, 0, 1)));
    // Two blades a side, one 0.07 below the other, their inner ends 0.01 inside the shell. The
    // angle takes the sign of x, so the outer tips rise on both sides.
    if (s.winglets)
        for (float x : {-1.0f, 1.0f})
            for (float y : {0.0f, -0.07f})
                b.AddBox(upper + vec3(x * (width * 0.5f + 0.05f), y - 0.04f, 0.12f),
                         {0.12f, 0.012f, 0.16f}, look.trim,
                         glm::angleAxis(glm::radians(x * 8.0f), vec3(0, 0, 1)));
}

void AddNakedFront(MeshBuilder& b, const BikeShape& s, const BikeLook& look) {
    const vec3 head = BikeMeshes::SteeringHead(s);
    const vec3 lamp = FrontLampPoint(s);
    if (s.lamp == HeadLamp::Plate) {
        // a number board with a small lamp in it, over the high fender
        b.AddRoundedBox(lamp + vec3(0, 0.02f, -0.03f), {0.22f, 0.26f, 0.04f}, 0.02f, look.trim,
                        Pitch(-18));
    } else {
        const float r = s.style == BikeStyle::Cruiser ? 0.11f : 0.095f;
        // The bowl's profile runs from a closed point to its open edge; 90 degrees about x turns
        // its axis to z, with the point to the rear. The edge is 0.01 wider than the round lens in
        // Lamps, on a cruiser and otherwise, which leaves a rim showing.
        b.AddLathe(lamp + vec3(0, 0, -0.01f), {{0, -0.1f}, {r * 0.6f, -0.07f}, {r, 0}}, 10,
                   s.style == BikeStyle::Cruiser ? kChrome : kBlack,
                   glm::angleAxis(glm::radians(90.0f), vec3(1, 0, 0)));
    }
    // a radiator in front of the engine, the side covers under the seat
    b.AddBox({0, s.wheelRadius + 0.34f, head.z - 0.12f}, {0.34f, 0.26f, 0.05f}, kBlack, Pitch(-15));
    b.AddRoundedBox({0, s.seatHeight - 0.16f, s.Hip().z - 0.05f}, {0.28f, 0.16f, 0.36f}, 0.04f,
                    look.paint);
}

// The lenses: the headlamp (its shape by style) and the tail light.
std::shared_ptr<engine::Mesh> Lamps(const BikeShape& s) {
    // Make pairs this mesh with the unlit lens material, so whatever is added here, the tail light
    // included, ignores the scene's lighting.
    MeshBuilder b;
    const vec3 lamp = FrontLampPoint(s);
    switch (s.lamp) {
        case HeadLamp::Round:
            b.AddCylinder(lamp, s.style == BikeStyle::Cruiser ? 0.1f : 0.085f, 0.01f, 10,
                          engine::Axis::Z, kHeadLens);
            break;
        case HeadLamp::Plate:
            b.AddCylinder(lamp + vec3(0, 0.05f, 0), 0.045f, 0.01f, 8, engine::Axis::Z, kHeadLens);
            break;
        case HeadLamp::Twin:
            for (float x : {-0.09f, 0.09f})
                b.AddRoundedBox(lamp + vec3(x, 0.02f, -0.04f), {0.11f, 0.06f, 0.04f}, 0.015f,
                                kHeadLens);
            break;
        case HeadLamp::Slim:
            for (float x : {-1.0f, 1.0f})
                b.AddBox(lamp + vec3(x * 0.1f, 0.04f, -0.05f), {0.12f, 0.02f, 0.03f}, kHeadLens,
                         glm::angleAxis(glm::radians(x * 14.0f), vec3(0, 0, 1)));
            break;
    }
    b.AddBox(TailPoint(s), {0.15f, 0.035f, 0.02f}, kTailLens);
    return b.Build("lamps");
}

// ---- exhaust, mirrors and luggage ----

void AddExhaust(MeshBuilder& b, const BikeShape& s) {
    const vec3 pivot = SwingarmPivot(s);
    const float r = s.wheelRadius;
    // Three layouts, and the first match wins: a cruiser returns here with two low pipes even when
    // highExhaust is set.
    if (s.style == BikeStyle::Cruiser) {
        for (float y : {0.0f, 0.09f})
            b.AddTube({0.19f, r - 0.04f + y, pivot.z + 0.35f},
                      {0.22f, r + 0.02f + y, s.RearAxleZ() - 0.12f}, 0.035f, 0.04f, 7, kChrome);
        return;
    }
    if (s.highExhaust) {
        b.AddTube({0.14f, r + 0.08f, pivot.z + 0.15f}, {0.16f, s.seatHeight - 0.2f, pivot.z - 0.2f},
                  0.03f, 0.03f, 6, kMetal);
        b.AddTube({0.16f, s.seatHeight - 0.2f, pivot.z - 0.2f},
                  {0.15f, s.seatHeight - 0.06f, s.RearAxleZ() + 0.02f}, 0.05f, 0.045f, 8, kMetal);
        return;
    }
    const bool stubby = s.style == BikeStyle::Hyper;
    const vec3 start(0.16f, r + 0.02f, pivot.z + 0.12f);
    const vec3 end = stubby ? vec3(0.2f, r + 0.12f, pivot.z - 0.28f)
                            : vec3(0.22f, r + 0.24f, s.RearAxleZ() + 0.08f);
    b.AddTube(start + vec3(-0.04f, 0.02f, 0.35f), start, 0.025f, 0.03f, 6, kMetal);
    b.AddTube(start, end, stubby ? 0.075f : 0.055f, stubby ? 0.06f : 0.05f, 8, kMetal);
    // The dark tip carries on 0.03 along the silencer's own line. normalize needs two distinct
    // points, which holds because end is at least 0.1 higher than start in both layouts.
    b.AddTube(end, end + 0.03f * glm::normalize(end - start), 0.04f, 0.04f, 6, kBlack);
}

void AddFairingMirrors(MeshBuilder& b, const BikeShape& s) {
    const vec3 head = BikeMeshes::SteeringHead(s);
    // The stalk's root sits at out - 0.06, that is 0.28 or 0.2, just inside the fairing's half
    // width of 0.3 or 0.21; a new width in AddFullFairing has to be followed here.
    const float out = s.fairing == Fairing::Touring ? 0.34f : 0.26f;
    for (float x : {-1.0f, 1.0f}) {
        const vec3 root = head + vec3(x * (out - 0.06f), -0.02f, 0.12f);
        const vec3 mirror = root + vec3(x * 0.1f, 0.06f, -0.01f);
        b.AddTube(root, mirror, 0.01f, 0.01f, 4, kBlack);
        b.AddRoundedBox(mirror, {0.11f, 0.06f, 0.035f}, 0.012f, kBlack);
    }
}

void AddLuggage(MeshBuilder& b, const BikeShape& s, const BikeLook& look) {
    if (!s.panniers) return;
    const float r = s.wheelRadius;
    for (float x : {-1.0f, 1.0f}) {
        const vec3 box(x * 0.29f, r + 0.22f, s.RearAxleZ() + 0.16f);
        b.AddRoundedBox(box, {0.17f, 0.34f, 0.5f}, 0.05f, look.paint);
        b.AddBox(box + vec3(x * 0.087f, 0.08f, 0), {0.005f, 0.03f, 0.4f}, look.trim);
    }
    b.AddRoundedBox({0, s.seatHeight + 0.14f, -s.HalfLength() + 0.22f}, {0.4f, 0.24f, 0.36f}, 0.06f,
                    look.paint);
}

// ---- handlebar ----

// In the handlebar's own space, centred on BikeShape::BarCentre(): bars or clip-ons, grips,
// levers, and on unfaired bikes the mirrors on the bar ends.
std::shared_ptr<engine::Mesh> Handlebar(const BikeShape& s) {
    MeshBuilder b;
    const float w = s.barHalfWidth;
    const bool clipOns = s.fairing == Fairing::Full;
    const vec3 head = BikeMeshes::SteeringHead(s) - s.BarCentre();
    for (float x : {-1.0f, 1.0f}) {
        const vec3 inner(x * (clipOns ? 0.09f : 0.12f), clipOns ? 0.02f : -0.02f,
                         clipOns ? 0.01f : 0.03f);
        const vec3 grip(x * (w - 0.07f), 0, 0);
        b.AddTube(inner, grip, 0.013f, 0.013f, 5, clipOns ? kDarkMetal : kChrome);
        b.AddTube(grip, {x * (w + 0.015f), 0, 0}, 0.02f, 0.02f, 6, kBlack);
        b.AddBox({x * (w - 0.12f), -0.005f, 0.07f}, {0.13f, 0.01f, 0.02f}, kMetal,
                 glm::angleAxis(glm::radians(x * -12.0f), vec3(0, 1, 0)));
        if (!clipOns) {
            b.AddTube(grip + vec3(x * -0.04f, 0.01f, 0), grip + vec3(x * 0.02f, 0.22f, 0.04f),
                      0.008f, 0.008f, 4, kBlack);
            b.AddBox(grip + vec3(x * 0.03f, 0.25f, 0.04f), {0.085f, 0.05f, 0.02f}, kBlack);
        }
    }
    if (!clipOns) b.AddTube({0, -0.02f, 0.03f}, head, 0.02f, 0.025f, 5, kDarkMetal);
    return b.Build("handlebar");
}

}  // namespace

vec3 BikeMeshes::SteeringHead(const BikeShape& s) {
    const bool clipOns = s.fairing == Fairing::Full;
    // Clip-ons sit 0.06 below the head; other bars rise 0.12 above it.
    const float y = clipOns ? s.barHeight + 0.06f : s.barHeight - 0.12f;
    // The fork leans back by the rake, so its length is the rise over the cosine. From an axle at
    // 0.3 to a head at 0.9 with a rake of 25 degrees that is 0.662, which puts the head 0.28
    // behind the axle. The rake must stay well below 90, where the cosine reaches zero.
    const float fork = (y - s.wheelRadius) / std::cos(glm::radians(s.rake));
    return {0, y, s.FrontAxleZ() - fork * std::sin(glm::radians(s.rake))};
}

BikeMeshSet BikeMeshes::Make(const BikeShape& s, const BikeLook& look, const std::string& name) {
    BikeMeshSet set;
    MeshBuilder b;
    AddEngineAndSwingarm(b, s, look.trim);
    AddForksAndFender(b, s, look.paint);
    AddTankAndSeat(b, s, look);
    if (s.fairing == Fairing::None) {
        AddNakedFront(b, s, look);
    } else {
        AddFullFairing(b, s, look);
        AddFairingMirrors(b, s);
    }
    AddExhaust(b, s);
    AddLuggage(b, s, look);
    set.body = b.Build(name + " body");
    // The wheels are built about their axle and the handlebar about BarCentre(), so each can turn
    // about its own origin; whoever places them has to add that offset. Body and lamps are already
    // in the bike's space.
    set.frontWheel = Wheel(s.wheelRadius, s.frontTyreWidth, look.trim, true);
    set.rearWheel = Wheel(s.wheelRadius, s.rearTyreWidth, look.trim, false);
    set.handlebar = Handlebar(s);
    set.lamps = Lamps(s);
    set.paint = std::make_shared<engine::Material>(name + " paint");
    set.lens = std::make_shared<engine::Material>(name + " lenses");
    set.lens->SetUnlit(true);
    set.headLampPoint = FrontLampPoint(s);
    const vec3 head = SteeringHead(s);
    // An unfaired bike has its dash above the bar's centre, a faired one above the steering head;
    // the tilt below must follow the same choice.
    if (s.fairing == Fairing::None)
        set.dashPoint = s.BarCentre() + vec3(0, 0.1f, 0.08f);
    else
        set.dashPoint = head + vec3(0, 0.08f, 0.02f);
    set.dashTilt = s.fairing == Fairing::None ? 50.0f : 42.0f;
    return set;
}

}  // namespace content
