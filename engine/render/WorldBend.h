#pragma once
// The world bend, defined once. The road is laid straight along +z; the bend moves every drawn
// point sideways and up by an amount that grows with the square of its distance ahead of (or
// behind) the pivot:
//
//     d      = p.z - pivot.z
//     k      = d² / kReferenceDistance²
//     bent p = p + (horizontal · k, vertical · k, 0)
//
// so a bend size is the shift in metres of a point kReferenceDistance ahead of the pivot
// (positive horizontal bends to the right, positive vertical upwards). A size of 30 moves the
// road 4.8 m sideways 60 m ahead: a clear bend that stays drivable.
//
// The vertex shader uses GlslSource(), the same formula in GLSL; the platform tests check that
// both agree on sample points.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class WorldBend {
public:
    static constexpr float kReferenceDistance = 150.0f;  ///< m

    /// `bend` is (horizontal, vertical) bend size.
    static glm::vec3 BendPoint(const glm::vec3& p, const glm::vec3& pivot, const glm::vec2& bend);
    /// How the bend turns a direction leaving point p (the bend's derivative applied to it; not
    /// normalised).
    static glm::vec3 BendDirection(const glm::vec3& p, const glm::vec3& direction,
                                   const glm::vec3& pivot, const glm::vec2& bend);
    /// How the bend turns a surface normal at p (unit length).
    static glm::vec3 BendNormal(const glm::vec3& p, const glm::vec3& normal, const glm::vec3& pivot,
                                const glm::vec2& bend);
    /// A conservative radius for a sphere of `radius` around `center` once bent.
    static float BentRadius(const glm::vec3& center, float radius, const glm::vec3& pivot,
                            const glm::vec2& bend);

    /// GLSL ES 3.00 functions `vec3 BendPoint(vec3 p, vec3 pivot, vec2 bend)` and
    /// `vec3 BendNormal(vec3 p, vec3 n, vec3 pivot, vec2 bend)`, the formula above.
    static const char* GlslSource();
};

}  // namespace engine
