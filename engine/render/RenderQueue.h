#pragma once
// One frame's drawing work, worked out without any graphics API so both backends (and tests)
// share it: the enabled renderers of a world seen by a camera, culled against the bent view
// volume, sorted and grouped into instanced batches of the same mesh, submesh and material; and
// the glow sprites. Its vectors keep their capacity, so a steady frame allocates nothing.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Camera;
class World;

class RenderQueue {
  public:
    /// The most instances one batch holds (the backend's instance buffer size).
    static constexpr uint32_t kMaxInstancesPerBatch = 256;
    /// Triangles of the sky (a strip of 16 bands across the screen).
    static constexpr size_t kSkyTriangles = 32;

    struct Batch {
        const Mesh* mesh = nullptr;
        int submesh = 0;
        const Material* material = nullptr;
        uint32_t firstInstance = 0;  ///< into InstanceMatrices()
        uint32_t instanceCount = 0;
        /// The part of the screen's height its instances may touch, in normalised device
        /// y (-1 the bottom row, 1 the top): a band of rows outside it need not draw it.
        glm::vec2 screenY{-1.0f, 1.0f};
    };
    struct Glow {
        glm::vec3 position{0.0f};  ///< already bent
        float radius = 0;
        glm::vec4 color{0.0f};  ///< colour x intensity
    };
    /// The lamp that lights the scene in a cone (SpotLight), in bent space.
    struct Spot {
        bool on = false;
        glm::vec3 position{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< unit length
        glm::vec3 color{0.0f};                  ///< colour x intensity
        float range = 0;                        ///< m
        float cosOuter = 1;                     ///< cosine of half the cone, where it fades out
        float cosInner = 1;                     ///< cosine of half the full-bright core
    };
    struct View {
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        glm::mat4 viewProjection{1.0f};
        glm::vec3 cameraPosition{0.0f};
        glm::vec3 bendPivot{0.0f};
        glm::vec2 bend{0.0f};
        Spot spot;
    };

    /// Gathers what `camera` sees of `world` in a viewport of `aspect` = width / height.
    void Build(const World& world, const Camera& camera, float aspect);
    void Clear();

    const View& GetView() const { return view; }
    /// Lit and unlit surfaces, to draw first.
    const std::vector<Batch>& OpaqueBatches() const { return opaque; }
    /// Glow materials, to draw additively after the opaque ones.
    const std::vector<Batch>& GlowBatches() const { return glowBatches; }
    const std::vector<glm::mat4>& InstanceMatrices() const { return instances; }
    const std::vector<Glow>& Glows() const { return glows; }

    /// Draw calls and triangles of this frame if every batch, one sprite batch (when there are
    /// glows) and the sky are drawn.
    RenderStats Stats() const { return stats; }

  private:
    struct Item {
        const Mesh* mesh;
        int submesh;
        const Material* material;
        glm::mat4 model;
        float distance;     ///< of its bounds' centre from the camera, squared, m²
        glm::vec2 screenY;  ///< see Batch
    };
    bool Visible(const glm::vec3& center, float radius) const;
    glm::vec2 ScreenY(const Bounds& bounds) const;
    void GatherRenderers(const World& world);
    void GatherGlows(const World& world);
    void FindSpot(const World& world);
    void MakeBatches(std::vector<Item>& items, std::vector<Batch>& out);

    View view;
    glm::vec4 planes[6];
    std::vector<Item> opaqueItems, glowItems;
    std::vector<Batch> opaque, glowBatches;
    std::vector<glm::mat4> instances;
    std::vector<Glow> glows;
    RenderStats stats;
};

}  // namespace engine
