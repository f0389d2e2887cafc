/*
 * Turns box, wedge, cylinder, lathe, tube and strip descriptions into vertices and triangle
 * indices that pile up in one set of arrays until Build moves them into a Mesh. Most parts compute
 * a face's corners, settle their winding with FaceOutwards or AddFaceFacing, and hand them to
 * AddFace, which gives the face vertices of its own and one normal. AddRoadStrip instead writes a
 * grid whose cells share vertices, and AddTube is a two-point AddLathe. The winding has to be
 * settled before AddFace, because both the normal and the triangles follow from the corner order.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Only the first three corners count, so they must not lie on one line. The cross product points
// at a viewer who sees them counter-clockwise. A face without area gives +y instead of a division
// by zero.
glm::vec3 FaceNormal(const glm::vec3* c) {
    const glm::vec3 n = glm::cross(c[1] - c[0], c[2] - c[0]);
    const float len = glm::length(n);
    return len > 0 ? n / len : glm::vec3(0, 1, 0);
}

// Divides by `count`, which therefore must not be 0.
glm::vec3 Centroid(const glm::vec3* c, int count) {
    glm::vec3 sum(0.0f);
    for (int i = 0; i < count; ++i) sum += c[i];
    return sum / static_cast<float>(count);
}

// Puts a convex face's corners in counter-clockwise order seen from outside `inside`.
void FaceOutwards(glm::vec3* c, int count, const glm::vec3& inside) {
    // Reversing the corners flips the sign of the normal. A dot product of 0 leaves the order
    // alone, so `inside` must lie off the face's plane for the test to decide anything.
    if (glm::dot(FaceNormal(c), Centroid(c, count) - inside) < 0) std::reverse(c, c + count);
}

// A rotation that turns +y onto `dir` (a unit vector).
glm::quat TurnUpTo(const glm::vec3& dir) {
    const glm::vec3 up(0, 1, 0);
    const float c = glm::dot(up, dir);
    // Close to straight down the cross product nearly vanishes and gives no dependable axis, so a
    // half turn about x, which is perpendicular to up, is used.
    if (c < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0));
    const glm::vec3 axis = glm::cross(up, dir);
    const float len = glm::length(axis);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    // For unit vectors `len` is the sine and `c` the cosine of the angle between them. With dir
    // (1, 0, 0) the axis is (0, 0, -1) and the angle atan2(1, 0), a quarter turn that carries +y
    // onto +x.
    return glm::angleAxis(std::atan2(len, c), axis / len);
}

}  // namespace

// The four vertex arrays grow together, so one index addresses the same vertex in each of them.
// Nothing else may push to just one of them.
uint32_t MeshBuilder::AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv,
                                const glm::vec4& color) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    colors.push_back(color);
    return static_cast<uint32_t>(positions.size() - 1);
}

// Corners must run round the rim of a flat, convex face, since one normal serves them all and the
// triangles fan out from corner 0.
void MeshBuilder::AddFace(const glm::vec3* c, int count, const glm::vec4& color) {
    const glm::vec3 n = FaceNormal(c);
    const uint32_t first = static_cast<uint32_t>(positions.size());
    // The uvs of corners 0 to 3 are (0,0), (1,0), (1,1) and (0,1); on a face with more corners,
    // such as a cylinder cap, the later ones repeat (0,1).
    for (int i = 0; i < count; ++i) AddVertex(c[i], n, glm::vec2(i == 1 || i == 2, i >= 2), color);
    // Four corners give the triangles 0,1,2 and 0,2,3; in general `count` corners give count - 2
    // triangles with the same winding as the face.
    for (int i = 1; i + 1 < count; ++i) {
        indices.push_back(first);
        indices.push_back(first + i);
        indices.push_back(first + i + 1);
    }
}

MeshBuilder& MeshBuilder::AddBox(const glm::vec3& center, const glm::vec3& size,
                                 const glm::vec4& color, const glm::quat& rotation) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 axes[3] = {rotation * glm::vec3(h.x, 0, 0), rotation * glm::vec3(0, h.y, 0),
                               rotation * glm::vec3(0, 0, h.z)};
    for (int axis = 0; axis < 3; ++axis) {
        // The other two half-axes span the face across `axis`. Taking them modulo 3 keeps the
        // indices in range: for axis 2 they are 0 and 1.
        const glm::vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
        for (float side : {1.0f, -1.0f}) {
            const glm::vec3 c = center + axes[axis] * side;
            glm::vec3 corners[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
            FaceOutwards(corners, 4, center);
            AddFace(corners, 4, color);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddWedge(const glm::vec3& center, const glm::vec3& size,
                                   const glm::vec4& color, const glm::quat& rotation) {
    const glm::vec3 h = size * 0.5f;
    // Rotates the offset before adding the centre, so the wedge turns about the middle of its full
    // box.
    auto at = [&](float x, float y, float z) { return center + rotation * glm::vec3(x, y, z); };
    const glm::vec3 lbb = at(-h.x, -h.y, -h.z), rbb = at(h.x, -h.y, -h.z);  // back bottom
    const glm::vec3 lbt = at(-h.x, h.y, -h.z), rbt = at(h.x, h.y, -h.z);    // back top
    const glm::vec3 lfb = at(-h.x, -h.y, h.z), rfb = at(h.x, -h.y, h.z);    // front bottom
    // The centroid of the prism is inside it; the box centre lies on the sloping face.
    const glm::vec3 inside = (lbb + rbb + lbt + rbt + lfb + rfb) / 6.0f;
    glm::vec3 bottom[4] = {lbb, rbb, rfb, lfb}, back[4] = {lbb, rbb, rbt, lbt};
    glm::vec3 slope[4] = {lbt, rbt, rfb, lfb}, left[3] = {lbb, lbt, lfb},
              right[3] = {rbb, rbt, rfb};
    for (glm::vec3* quad : {bottom, back, slope}) {
        FaceOutwards(quad, 4, inside);
        AddFace(quad, 4, color);
    }
    for (glm::vec3* tri : {left, right}) {
        FaceOutwards(tri, 3, inside);
        AddFace(tri, 3, color);
    }
    return *this;
}

// Every side and cap has its own vertices, so the part adds 6 per segment: 12 segments give 48 for
// the sides and 12 for each cap.
MeshBuilder& MeshBuilder::AddCylinder(const glm::vec3& center, float radius, float length,
                                      int segments, Axis axis, const glm::vec4& color) {
    segments = std::max(segments, 3);
    const glm::vec3 along = axis == Axis::X   ? glm::vec3(1, 0, 0)
                            : axis == Axis::Y ? glm::vec3(0, 1, 0)
                                              : glm::vec3(0, 0, 1);
    // `u` only has to be perpendicular to `along`; y serves for the x and z axes, and x takes over
    // when the cylinder itself runs along y.
    const glm::vec3 u = axis == Axis::Y ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(along, u);
    const glm::vec3 half = along * (length * 0.5f);
    auto rim = [&](int i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        return (u * std::cos(a) + v * std::sin(a)) * radius;
    };
    std::vector<glm::vec3> capA, capB;
    for (int i = 0; i < segments; ++i) {
        const glm::vec3 r0 = rim(i), r1 = rim(i + 1);
        glm::vec3 side[4] = {center - half + r0, center - half + r1, center + half + r1,
                             center + half + r0};
        FaceOutwards(side, 4, center);
        AddFace(side, 4, color);
        capA.push_back(center - half + r0);
        capB.push_back(center + half + r0);
    }
    FaceOutwards(capA.data(), segments, center);
    AddFace(capA.data(), segments, color);
    FaceOutwards(capB.data(), segments, center);
    AddFace(capB.data(), segments, color);
    return *this;
}

// Takes the wanted direction itself rather than an inner point as FaceOutwards does, because a
// lathed ring has faces that look towards its own centre.
void MeshBuilder::AddFaceFacing(glm::vec3* c, int count, const glm::vec3& outward,
                                const glm::vec4& color) {
    if (glm::dot(FaceNormal(c), outward) < 0) std::reverse(c, c + count);
    AddFace(c, count, color);
}

MeshBuilder& MeshBuilder::AddRoundedBox(const glm::vec3& center, const glm::vec3& size, float bevel,
                                        const glm::vec4& color, const glm::quat& rotation) {
    const glm::vec3 h = size * 0.5f;
    // Limiting the bevel to the smallest half size keeps `h - b` from going negative, which would
    // make opposite corners cross over. A bevel of 0 still adds the bevel faces, with no area.
    const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}));
    // Corner (sx, sy, sz) is cut by a triangle whose points lie on the three faces it touches;
    // point k of it sits on the face across axis k.
    auto point = [&](int corner, int k) {
        // Bits 0, 1 and 2 of `corner` choose the + side on x, y and z. For a 2 x 2 x 2 box with
        // bevel 0.25, corner 7 and k = 0 give (1, 0.75, 0.75) before rotation.
        const glm::vec3 s(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        glm::vec3 p = (h - glm::vec3(b)) * s;
        p[k] = h[k] * s[k];
        return center + rotation * p;
    };
    auto add = [&](glm::vec3* c, int count) {
        FaceOutwards(c, count, center);
        AddFace(c, count, color);
    };
    for (int k = 0; k < 3; ++k) {
        const int u = 1 << ((k + 1) % 3), v = 1 << ((k + 2) % 3), across = 1 << k;
        for (int side : {0, across}) {
            glm::vec3 face[4] = {point(side, k), point(side | u, k), point(side | u | v, k),
                                 point(side | v, k)};
            add(face, 4);
        }
        // the four bevels that run along axis k, between the faces across the other two axes
        for (int corner = 0; corner < 8; ++corner) {
            // Each edge along axis k joins two corners that differ only in this bit; starting from
            // the one without it makes each edge once.
            if (corner & across) continue;
            const int ku = (k + 1) % 3, kv = (k + 2) % 3;
            glm::vec3 bevelFace[4] = {point(corner, ku), point(corner, kv),
                                      point(corner | across, kv), point(corner | across, ku)};
            add(bevelFace, 4);
        }
    }
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 tri[3] = {point(corner, 0), point(corner, 1), point(corner, 2)};
        add(tri, 3);
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddLathe(const glm::vec3& center, const std::vector<glm::vec2>& profile,
                                   int segments, const glm::vec4& color,
                                   const glm::quat& rotation) {
    if (profile.size() < 2) {
        Log::Warning("render",
                     "MeshBuilder.AddLathe needs a profile of at least two points; got "
                     "{}.",
                     profile.size());
        return *this;
    }
    segments = std::max(segments, 3);
    const glm::vec3 axis = rotation * glm::vec3(0, 1, 0);
    auto radial = [&](int i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        // The minus on the sine makes growing `i` turn counter-clockwise seen from the +y end of
        // the axis.
        return rotation * glm::vec3(std::cos(a), 0, -std::sin(a));
    };
    auto at = [&](const glm::vec2& rh, int i) { return center + radial(i) * rh.x + axis * rh.y; };
    for (size_t p = 0; p + 1 < profile.size(); ++p) {
        const glm::vec2 a = profile[p], b = profile[p + 1];
        if (a.x <= 0 && b.x <= 0) continue;  // along the axis itself: no surface
        // walking from a to b, outside is to the right in the (radius, height) plane
        const glm::vec2 out(b.y - a.y, a.x - b.x);
        for (int i = 0; i < segments; ++i) {
            // The direction through the middle of the segment is shorter than 1, which does no
            // harm, as AddFaceFacing uses only the sign of the dot product.
            const glm::vec3 mid = 0.5f * (radial(i) + radial(i + 1));
            const glm::vec3 outward = mid * out.x + axis * out.y;
            glm::vec3 quad[4] = {at(a, i), at(a, i + 1), at(b, i + 1), at(b, i)};
            // At radius 0 the two corners of that end coincide. Here quad[0] equals quad[1], so
            // one is left out; in the next branch quad[2] equals quad[3], and the first three
            // corners suffice.
            if (a.x <= 0) {
                glm::vec3 tri[3] = {quad[0], quad[2], quad[3]};
                AddFaceFacing(tri, 3, outward, color);
            } else if (b.x <= 0) {
                AddFaceFacing(quad, 3, outward, color);
            } else {
                AddFaceFacing(quad, 4, outward, color);
            }
        }
    }
    // A closed profile (a ring) needs no caps; an open one is closed where it ends off the axis,
    // the lower end facing down the axis and the upper one up it.
    if (profile.front() == profile.back()) return *this;
    // The mean height tells which end is the lower one, whichever way the profile was walked. For
    // heights 0 and 2 it is 1, so the end at 0 faces down the axis and the one at 2 faces up.
    float mean = 0;
    for (const glm::vec2& rh : profile) mean += rh.y / static_cast<float>(profile.size());
    for (const glm::vec2& end : {profile.front(), profile.back()}) {
        if (end.x <= 0) continue;
        std::vector<glm::vec3> ring;
        for (int i = 0; i < segments; ++i) ring.push_back(at(end, i));
        AddFaceFacing(ring.data(), segments, axis * (end.y < mean ? -1.0f : 1.0f), color);
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddTube(const glm::vec3& from, const glm::vec3& to, float radiusFrom,
                                  float radiusTo, int segments, const glm::vec4& color) {
    const glm::vec3 along = to - from;
    const float length = glm::length(along);
    // Coinciding ends have no direction to divide out, so nothing is added and nothing is logged.
    if (length <= 0) return *this;
    return AddLathe(from, {{radiusFrom, 0}, {radiusTo, length}}, segments, color,
                    TurnUpTo(along / length));
}

// Keeps the corners as given: the caller's order decides which side is the front and where the
// normal points.
MeshBuilder& MeshBuilder::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                  const glm::vec3& d, const glm::vec4& color) {
    const glm::vec3 corners[4] = {a, b, c, d};
    AddFace(corners, 4, color);
    return *this;
}

MeshBuilder& MeshBuilder::AddQuadStrip(const std::vector<glm::vec3>& left,
                                       const std::vector<glm::vec3>& right,
                                       const glm::vec4& color) {
    if (left.size() != right.size() || left.size() < 2) {
        Log::Warning("render",
                     "MeshBuilder.AddQuadStrip needs as many left as right points, at "
                     "least two of each; got {} and {}.",
                     left.size(), right.size());
        return *this;
    }
    for (size_t i = 0; i + 1 < left.size(); ++i) {
        glm::vec3 quad[4] = {left[i], right[i], right[i + 1], left[i + 1]};
        // Lets the strip run either way along z. With left (0,0,0) and right (1,0,0), next points
        // at z = 1 give a normal of -y and are reversed, while z = -1 gives +y and stays.
        if (FaceNormal(quad).y < 0) std::reverse(quad, quad + 4);
        AddFace(quad, 4, color);
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddRoadStrip(const glm::vec3& center, float width, float length,
                                       int lateralDivisions, int lengthDivisions,
                                       const glm::vec4& color) {
    const int nx = std::max(lateralDivisions, 1), nz = std::max(lengthDivisions, 1);
    // Indices count from here, so the strip can follow other parts in the same builder.
    const uint32_t first = static_cast<uint32_t>(positions.size());
    for (int j = 0; j <= nz; ++j) {
        const float fz = static_cast<float>(j) / static_cast<float>(nz);
        for (int i = 0; i <= nx; ++i) {
            const float fx = static_cast<float>(i) / static_cast<float>(nx);
            const glm::vec3 p = center + glm::vec3((fx - 0.5f) * width, 0, (fz - 0.5f) * length);
            // Dividing by the width gives v the same scale as u: 8 wide and 40 long ends at v = 5.
            // The lower limit avoids dividing by a zero width.
            AddVertex(p, glm::vec3(0, 1, 0), glm::vec2(fx, fz * length / std::max(width, 1e-3f)),
                      color);
        }
    }
    const uint32_t row = static_cast<uint32_t>(nx + 1);
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            // With nx = 2 a row has 3 vertices, so the first cell of an empty builder is a = 0, b
            // = 1, c = 4, d = 3.
            const uint32_t a = first + j * row + i, b = a + 1, c = a + row + 1, d = a + row;
            // Counter-clockwise seen from above (+y): a, d, c then a, c, b.
            indices.insert(indices.end(), {a, d, c, a, c, b});
        }
    }
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(indices));
    // A moved-from vector holds unspecified contents, so clearing is what guarantees an empty
    // builder for the next mesh.
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::Box(const glm::vec3& size) {
    return MeshBuilder().AddBox(glm::vec3(0.0f), size, glm::vec4(1.0f)).Build("box");
}

std::shared_ptr<Mesh> MeshBuilder::RoadStrip(float width, float length, int lateralDivisions,
                                             int lengthDivisions) {
    return MeshBuilder()
        .AddRoadStrip(glm::vec3(0.0f), width, length, lateralDivisions, lengthDivisions,
                      glm::vec4(1.0f))
        .Build("road");
}

}  // namespace engine
