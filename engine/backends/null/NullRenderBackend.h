#pragma once
// Drawing without a screen: each frame it works out the same render queue the real backend
// draws (culling, batching, counts) and keeps its figures, so headless runs and tests see what a
// frame would cost.

#include "engine/core/Subsystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderStats.h"

namespace engine {

class NullRenderBackend : public Subsystem {
public:
    // ---- Tunable ----
    float aspect = 16.0f / 9.0f;  ///< width / height of the imagined viewport

    /// The last frame's figures (all zero while the world has no camera).
    RenderStats LastFrame() const { return last; }
    const RenderQueue& Queue() const { return queue; }
    uint64_t FramesDrawn() const { return framesDrawn; }

    void OnPresent(World& world) override;

private:
    RenderQueue queue;
    RenderStats last;
    uint64_t framesDrawn = 0;
};

}  // namespace engine
