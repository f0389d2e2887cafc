#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlowLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpotLight.h"
#include "engine/render/WorldBend.h"
#include "engine/render/WorldBendController.h"

namespace engine {

void RenderQueue::Clear() {
    opaqueItems.clear();
    glowItems.clear();
    opaque.clear();
    glowBatches.clear();
    instances.clear();
    glows.clear();
    stats = RenderStats();
}

void RenderQueue::Build(const World& world, const Camera& camera, float aspect) {
    Clear();
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix(aspect);
    view.viewProjection = view.projection * view.view;
    view.cameraPosition = camera.GetTransform().Position();
    const WorldBendController* bend = WorldBendController::ActiveOf(world);
    view.bendPivot = bend ? bend->PivotPosition() : glm::vec3(0.0f);
    view.bend = bend ? bend->BendSizes() : glm::vec2(0.0f);
    FindSpot(world);

    // The six planes of the view volume from the rows of the view-projection matrix; a point is
    // inside when dot(plane, (p, 1)) >= 0 for all six.
    const glm::mat4 m = glm::transpose(view.viewProjection);
    for (int i = 0; i < 3; ++i) {
        planes[2 * i] = m[3] + m[i];
        planes[2 * i + 1] = m[3] - m[i];
    }
    for (auto& p : planes) p /= glm::length(glm::vec3(p));

    GatherRenderers(world);
    MakeBatches(opaqueItems, opaque);
    // Small things first, the wide ground last: what is drawn first hides the ground behind it
    // from the depth test, so fewer pixels are shaded twice.
    // (std::sort, not stable_sort: that one takes a heap buffer every frame; the first instance
    // breaks ties, so the order stays the same from frame to frame.)
    std::sort(opaque.begin(), opaque.end(), [](const Batch& a, const Batch& b) {
        const float ra = glm::length(a.mesh->GetBounds().Extents());
        const float rb = glm::length(b.mesh->GetBounds().Extents());
        return ra != rb ? ra < rb : a.firstInstance < b.firstInstance;
    });
    MakeBatches(glowItems, glowBatches);
    GatherGlows(world);

    stats.drawCalls = opaque.size() + glowBatches.size() + (glows.empty() ? 0 : 1) + 1;
    for (const auto* list : {&opaque, &glowBatches})
        for (const Batch& b : *list)
            stats.triangles += b.mesh->IndexCount(b.submesh) / 3 * b.instanceCount;
    stats.triangles += glows.size() * 2 + kSkyTriangles;
    stats.glowSprites = glows.size();
}

bool RenderQueue::Visible(const glm::vec3& center, float radius) const {
    const glm::vec3 c = WorldBend::BendPoint(center, view.bendPivot, view.bend);
    const float r = WorldBend::BentRadius(center, radius, view.bendPivot, view.bend);
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

// The screen heights the renderer's box may reach, as the view projects its corners. A bent
// world moves the box along its own curve, so there the box is the cube around its bent
// bounding sphere. A box reaching to or behind the camera's plane may show anywhere.
glm::vec2 RenderQueue::ScreenY(const Bounds& bounds) const {
    Bounds box = bounds;
    if (view.bend != glm::vec2(0.0f)) {
        const float radius = glm::length(bounds.Extents());
        const float r = WorldBend::BentRadius(bounds.Center(), radius, view.bendPivot, view.bend);
        box = Bounds(WorldBend::BendPoint(bounds.Center(), view.bendPivot, view.bend),
                     glm::vec3(2.0f * r));
    }
    glm::vec2 range{1.0f, -1.0f};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign{corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1};
        const glm::vec4 clip =
            view.viewProjection * glm::vec4(box.Center() + sign * box.Extents(), 1.0f);
        if (clip.w <= 1e-4f) return {-1.0f, 1.0f};
        range.x = std::min(range.x, clip.y / clip.w);
        range.y = std::max(range.y, clip.y / clip.w);
    }
    return glm::clamp(range, -1.0f, 1.0f);
}

void RenderQueue::GatherRenderers(const World& world) {
    for (const MeshRenderer* r : MeshRenderer::Active()) {
        if (&r->GetWorld() != &world) continue;
        const Mesh* mesh = r->GetMesh().get();
        if (!mesh || mesh->VertexCount() == 0 || r->MaterialCount() == 0) continue;
        ++stats.renderers;
        const Bounds b = r->WorldBounds();
        if (!Visible(b.Center(), glm::length(b.Extents()))) continue;
        ++stats.visible;
        const glm::mat4& model = r->GetTransform().LocalToWorld();
        const glm::vec3 away = b.Center() - view.cameraPosition;
        const float distance = glm::dot(away, away);
        const glm::vec2 screenY = ScreenY(b);
        for (int s = 0; s < mesh->SubmeshCount(); ++s) {
            const Material* material = r->GetMaterial(s);
            if (!material || mesh->IndexCount(s) == 0) continue;
            (material->Glow() ? glowItems : opaqueItems)
                .push_back({mesh, s, material, model, distance, screenY});
        }
    }
}

// A batch's instances nearest first: what is drawn first hides what lies behind it from the
// depth test, which then skips shading it.
void RenderQueue::MakeBatches(std::vector<Item>& items, std::vector<Batch>& out) {
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::tie(a.material, a.mesh, a.submesh, a.distance) <
               std::tie(b.material, b.mesh, b.submesh, b.distance);
    });
    for (const Item& item : items) {
        const bool joins = !out.empty() && out.back().mesh == item.mesh &&
                           out.back().submesh == item.submesh &&
                           out.back().material == item.material &&
                           out.back().instanceCount < kMaxInstancesPerBatch;
        if (!joins) {
            out.push_back({item.mesh, item.submesh, item.material,
                           static_cast<uint32_t>(instances.size()), 0, item.screenY});
        }
        Batch& batch = out.back();
        instances.push_back(item.model);
        ++batch.instanceCount;
        batch.screenY = {std::min(batch.screenY.x, item.screenY.x),
                         std::max(batch.screenY.y, item.screenY.y)};
    }
}

void RenderQueue::FindSpot(const World& world) {
    const SpotLight* lamp = SpotLight::MainOf(world);
    view.spot = Spot();
    if (!lamp) return;
    const glm::vec3 p = lamp->GetTransform().Position();
    const float outer = glm::radians(std::clamp(lamp->spotAngle, 0.0f, 179.0f)) * 0.5f;
    const float inner = glm::radians(std::clamp(lamp->innerAngle, 0.0f, lamp->spotAngle)) * 0.5f;
    view.spot.on = true;
    view.spot.position = WorldBend::BendPoint(p, view.bendPivot, view.bend);
    view.spot.direction =
        glm::normalize(WorldBend::BendDirection(p, lamp->Direction(), view.bendPivot, view.bend));
    view.spot.color = glm::vec3(lamp->color) * lamp->intensity;
    view.spot.range = lamp->range;
    view.spot.cosOuter = std::cos(outer);
    // kept a little inside the outer edge, so that the soft edge never has zero width
    view.spot.cosInner = std::max(std::cos(inner), view.spot.cosOuter + 1e-3f);
}

void RenderQueue::GatherGlows(const World& world) {
    for (const GlowLight* g : GlowLight::Active()) {
        if (&g->GetWorld() != &world) continue;
        const glm::vec4 color = g->Color() * g->Intensity();
        if (g->Intensity() <= 0 || g->range <= 0 || glm::vec3(color) == glm::vec3(0.0f)) continue;
        const glm::vec3 p = g->GetTransform().Position();
        if (!Visible(p, g->range)) continue;
        glows.push_back({WorldBend::BendPoint(p, view.bendPivot, view.bend), g->range, color});
    }
}

}  // namespace engine
