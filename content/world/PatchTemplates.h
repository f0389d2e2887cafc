#pragma once
// The road patches: a four-lane road with markings and shoulders, and scenery that tells the
// kinds apart at a glance. Every patch starts at its local z = 0 and runs to its length along +z;
// the road surface carries a subdivider (the bend needs vertices there), the scenery is one
// low-poly mesh per kind with only as many vertices as its shape needs.

#include "engine/core/Template.h"
#include "game/core/EnvironmentPatchType.h"

namespace content {

class PatchTemplates {
  public:
    static constexpr float laneWidth = 3.5f;     ///< m
    static constexpr float roadHalfWidth = 9;    ///< m, lanes and shoulders
    static constexpr float normalLength = 100;   ///< m
    static constexpr float specialLength = 300;  ///< m

    /// The template of a kind, named after it ("GreenPatch", "TunnelPatch", ...); the meshes
    /// are built once and shared by every instance.
    static engine::Template Of(game::EnvironmentPatchType type);
    /// The same road and scenery as a still picture: no patch component, no subdivider and no
    /// segment markers ("GreenPatchView", ...). For road that is only looked at, never streamed.
    static engine::Template ViewOf(game::EnvironmentPatchType type);
    /// The template's length along z, m.
    static float LengthOf(game::EnvironmentPatchType type);
};

}  // namespace content
