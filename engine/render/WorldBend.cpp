#include "engine/render/WorldBend.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kInvReference2 = 1.0f / (WorldBend::kReferenceDistance * WorldBend::kReferenceDistance);

// The bend adds s(z) = bend · (z - pivot.z)² / R² to x and y, so its derivative along z is
// a = (2 · bend · d / R², 0): the Jacobian is I + a e_zᵀ, its inverse transpose I - e_z aᵀ.
glm::vec3 Slope(const glm::vec3& p, const glm::vec3& pivot, const glm::vec2& bend) {
    const float d = p.z - pivot.z;
    return glm::vec3(2.0f * bend.x * d * kInvReference2, 2.0f * bend.y * d * kInvReference2, 0.0f);
}
}  // namespace

glm::vec3 WorldBend::BendPoint(const glm::vec3& p, const glm::vec3& pivot, const glm::vec2& bend) {
    const float d = p.z - pivot.z;
    const float k = d * d * kInvReference2;
    return p + glm::vec3(bend.x * k, bend.y * k, 0.0f);
}

glm::vec3 WorldBend::BendDirection(const glm::vec3& p, const glm::vec3& direction,
                                   const glm::vec3& pivot, const glm::vec2& bend) {
    return direction + Slope(p, pivot, bend) * direction.z;
}

glm::vec3 WorldBend::BendNormal(const glm::vec3& p, const glm::vec3& normal, const glm::vec3& pivot,
                                const glm::vec2& bend) {
    const glm::vec3 a = Slope(p, pivot, bend);
    return glm::normalize(normal - glm::vec3(0.0f, 0.0f, glm::dot(a, normal)));
}

float WorldBend::BentRadius(const glm::vec3& center, float radius, const glm::vec3& pivot,
                            const glm::vec2& bend) {
    // Across the sphere the shift changes by at most |slope at the far edge| · r.
    const float d = std::abs(center.z - pivot.z) + radius;
    const float slope = 2.0f * glm::length(bend) * d * kInvReference2;
    return radius * (1.0f + slope);
}

const char* WorldBend::GlslSource() {
    return R"(
const float kBendInvReference2 = 1.0 / (150.0 * 150.0);
vec3 BendPoint(vec3 p, vec3 pivot, vec2 bend) {
    float d = p.z - pivot.z;
    float k = d * d * kBendInvReference2;
    return p + vec3(bend.x * k, bend.y * k, 0.0);
}
vec3 BendNormal(vec3 p, vec3 n, vec3 pivot, vec2 bend) {
    float d = p.z - pivot.z;
    vec3 a = vec3(2.0 * bend.x * d * kBendInvReference2, 2.0 * bend.y * d * kBendInvReference2, 0.0);
    return normalize(n - vec3(0.0, 0.0, dot(a, n)));
}
)";
}

}  // namespace engine
