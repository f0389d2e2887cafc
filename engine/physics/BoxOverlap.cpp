#include "engine/physics/BoxOverlap.h"

#include <cmath>

namespace engine {
namespace {

// Nearly parallel edges give a cross product near zero; the slack keeps that axis from
// reporting a separation that rounding made up.
constexpr float kParallelSlack = 1e-6f;

}  // namespace

bool BoxOverlap::Touching(const Box& a, const Box& b, float tolerance) {
    glm::mat3 r, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + kParallelSlack;
        }
    const glm::vec3 d = b.center - a.center;
    const glm::vec3 t{glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {  // a's faces
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb + tolerance) return false;
    }
    for (int j = 0; j < 3; ++j) {  // b's faces
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(dist) > ra + eb[j] + tolerance) return false;
    }
    for (int i = 0; i < 3; ++i) {  // edge against edge: a's axis i crossed with b's axis j
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(dist) > ra + rb + tolerance) return false;
        }
    }
    return true;
}

}  // namespace engine
