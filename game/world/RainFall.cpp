#include "game/world/RainFall.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {

// The drops are scattered by a hash of their number, not the game's seeded generator: rain on
// the screen must not change what the run draws next.
float Hash01(uint32_t i, uint32_t salt) {
    uint32_t h = i * 747796405u + salt * 2891336453u;
    h ^= h >> 16;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h % 10000u) / 10000.0f;
}

}  // namespace

glm::vec3 RainFall::BoxCenter() const {
    return (follow ? follow->GetTransform().Position() : glm::vec3(0.0f)) + offset;
}

void RainFall::OnCreate() {
    dropCount = std::max(dropCount, 0);
    mesh = std::make_shared<engine::Mesh>("rain");
    drops.resize(size_t(dropCount));
    streaks.assign(size_t(dropCount) * 4, glm::vec3(0.0f));
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> triangles;
    for (uint32_t d = 0; d < uint32_t(dropCount); ++d) {
        // the head bright, the tail fading out
        colors.insert(colors.end(), {color, color, color * 0.15f, color * 0.15f});
        const uint32_t v = d * 4;
        triangles.insert(triangles.end(), {v, v + 2, v + 1, v, v + 3, v + 2});
    }
    mesh->SetKeepArrays(true);  // the streaks are rewritten every frame
    mesh->SetVertices(streaks);
    mesh->SetNormals(std::vector<glm::vec3>(streaks.size(), glm::vec3(0, 1, 0)));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(triangles));
    if (auto* renderer = GetObject().GetComponent<engine::MeshRenderer>())
        renderer->SetMesh(mesh);
    else
        engine::Log::Error("world", "RainFall on '{}' has no MeshRenderer to draw its drops with.",
                           GetObject().Name());
}

void RainFall::OnEnable() {
    Scatter();
}

void RainFall::Scatter() {
    const glm::vec3 center = BoxCenter();
    for (size_t d = 0; d < drops.size(); ++d) {
        const auto i = static_cast<uint32_t>(d);
        const glm::vec3 unit{Hash01(i, 1), Hash01(i, 2), Hash01(i, 3)};
        drops[d] = center + (unit - 0.5f) * extent;
    }
    lastCamera = follow ? follow->GetTransform().Position() : glm::vec3(0.0f);
    WriteStreaks(glm::vec3(0.0f));
}

void RainFall::OnFrame() {
    const float dt = engine::Time::DeltaTime();
    const glm::vec3 camera = follow ? follow->GetTransform().Position() : glm::vec3(0.0f);
    const glm::vec3 cameraVelocity = dt > 0 ? (camera - lastCamera) / dt : glm::vec3(0.0f);
    lastCamera = camera;
    Fall(dt);
    WriteStreaks(cameraVelocity);
}

void RainFall::Fall(float dt) {
    const glm::vec3 step = glm::vec3(wind, -fallSpeed, 0.0f) * dt;
    const glm::vec3 center = BoxCenter();
    for (glm::vec3& p : drops) p = Wrap(p + step, center);
}

glm::vec3 RainFall::Wrap(glm::vec3 p, const glm::vec3& center) const {
    for (int a = 0; a < 3; ++a) {
        if (extent[a] <= 0) continue;
        const float rel = p[a] - center[a] + 0.5f * extent[a];
        p[a] = center[a] - 0.5f * extent[a] + (rel - extent[a] * std::floor(rel / extent[a]));
    }
    return p;
}

void RainFall::WriteStreaks(const glm::vec3& cameraVelocity) {
    if (!mesh) return;
    const glm::vec3 camera = follow ? follow->GetTransform().Position() : glm::vec3(0.0f);
    // the way a drop moves as the camera sees it, with a floor so that a still camera still
    // sees falling streaks
    glm::vec3 seen = glm::vec3(wind, -fallSpeed, 0.0f) - cameraVelocity;
    if (glm::length(seen) < 1.0f) seen = glm::vec3(0.0f, -1.0f, 0.0f);
    const glm::vec3 trail = -seen * streakSeconds;
    const glm::vec3 along = glm::normalize(seen);
    for (size_t d = 0; d < drops.size(); ++d) {
        const glm::vec3 head = drops[d];
        glm::vec3 side = glm::cross(along, camera - head);
        const float length = glm::length(side);
        side = length > 1e-4f ? side * (streakWidth / length) : glm::vec3(streakWidth, 0, 0);
        glm::vec3* quad = &streaks[d * 4];
        quad[0] = head - side;
        quad[1] = head + side;
        quad[2] = head + trail + side;
        quad[3] = head + trail - side;
    }
    // the mesh takes this frame's buffer and hands back last frame's, to write the next into
    mesh->SwapVertices(streaks);
}

}  // namespace game
