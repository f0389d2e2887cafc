#pragma once
// Builds low-poly meshes for content from simple parts, each with its own vertex colour, into one
// mesh (one draw for a whole car). Faces are flat shaded: every face has its own vertices.
//
//     MeshBuilder b;
//     b.AddBox({0, 0.6f, 0}, {1.8f, 0.8f, 4.2f}, red);
//     b.AddWedge({0, 1.2f, -0.3f}, {1.6f, 0.5f, 1.2f}, glass);
//     std::shared_ptr<Mesh> car = b.Build("car");
//
// Sizes are full sizes in metres; `rotation` turns a part about its own centre.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

enum class Axis { X, Y, Z };

class MeshBuilder {
  public:
    /// A box centred at `center`.
    MeshBuilder& AddBox(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color,
                        const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    /// A ramp: the box's footprint, full height at the back (-z), falling to nothing at the front
    /// (+z). Windscreens, bonnets, fairings.
    MeshBuilder& AddWedge(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color,
                          const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    /// A closed cylinder of `segments` sides (at least 3) along `axis`. Wheels, posts.
    MeshBuilder& AddCylinder(const glm::vec3& center, float radius, float length, int segments,
                             Axis axis, const glm::vec4& color);
    /// A strip of quads facing up between matching left and right edge points (at least two of
    /// each, as many of one as of the other), the left edge being on the -x side seen from above.
    MeshBuilder& AddQuadStrip(const std::vector<glm::vec3>& left,
                              const std::vector<glm::vec3>& right, const glm::vec4& color);
    /// A flat road surface on y = center.y, `width` across x and `length` along z, cut into
    /// `lateralDivisions` x `lengthDivisions` quads (at least 1 each) so that the world bend has
    /// vertices to move. uv runs 0..1 across and 0..length/width along.
    MeshBuilder& AddRoadStrip(const glm::vec3& center, float width, float length,
                              int lateralDivisions, int lengthDivisions, const glm::vec4& color);
    /// A box with its twelve edges cut off at 45 degrees, `bevel` deep (at most half the smallest
    /// side). Tanks, seats, fairings, torsos: reads rounder than a box for few more triangles.
    MeshBuilder& AddRoundedBox(const glm::vec3& center, const glm::vec3& size, float bevel,
                               const glm::vec4& color,
                               const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    /// A solid of revolution. Each profile point is (radius, height) along the axis, the local y
    /// axis turned by `rotation`, from `center`; the surface faces away from the left of the path
    /// walked bottom to top, so a profile that climbs outside and comes back down inside makes a
    /// ring (a tyre) when its last point is its first. The ends of an open profile that lie off
    /// the axis are closed with flat caps. Helmets, tyres, lamps, pipes.
    MeshBuilder& AddLathe(const glm::vec3& center, const std::vector<glm::vec2>& profile,
                          int segments, const glm::vec4& color,
                          const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    /// A closed tube from `from` to `to` that tapers from `radiusFrom` to `radiusTo` (either may
    /// be 0, a cone). Limbs, forks, swingarms, exhausts.
    MeshBuilder& AddTube(const glm::vec3& from, const glm::vec3& to, float radiusFrom,
                         float radiusTo, int segments, const glm::vec4& color);
    /// A single quad from four corners, counter-clockwise seen from the front.
    MeshBuilder& AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                         const glm::vec3& d, const glm::vec4& color);

    size_t VertexCount() const { return positions.size(); }
    /// The mesh of every part added so far, with normals and bounds; the builder is left empty.
    std::shared_ptr<Mesh> Build(std::string name = "mesh");

    // ---- One-part shortcuts (white, centred on the origin) ----
    static std::shared_ptr<Mesh> Box(const glm::vec3& size);
    static std::shared_ptr<Mesh> RoadStrip(float width, float length, int lateralDivisions,
                                           int lengthDivisions);

  private:
    uint32_t AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv,
                       const glm::vec4& color);
    void AddFace(const glm::vec3* corners, int count, const glm::vec4& color);
    /// A face turned so that its normal has a positive share of `outward`.
    void AddFaceFacing(glm::vec3* corners, int count, const glm::vec3& outward,
                       const glm::vec4& color);

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;
};

}  // namespace engine
