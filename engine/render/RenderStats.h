#pragma once
// What the last drawn frame cost: counted by the drawing backends per frame.

#include <cstddef>

namespace engine {

struct RenderStats {
    size_t drawCalls = 0;
    size_t triangles = 0;  ///< triangles submitted, instances and sprites included
    size_t renderers = 0;  ///< enabled renderers seen
    size_t visible = 0;    ///< renderers left after culling
    size_t glowSprites = 0;
    bool viewReused = false;  ///< the view was a copy of the last one, which it matched
};

}  // namespace engine
