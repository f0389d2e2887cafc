#pragma once
// The 32 physics layers: their names and which pairs of layers may touch. A scene object's layer
// (SceneObject::Layer) is an index 0..31; a layer mask is a 32-bit int with bit i set for layer i.
// Process-wide; the harness resets names and the collision matrix between tests.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
  public:
    static constexpr int kCount = 32;
    /// Every layer; the default mask of queries.
    static constexpr int kAllLayers = ~0;
    static constexpr int kDefault = 0;

    /// Names layer `layer` (0..31); an empty name clears it. Layer 0 is "Default".
    static void SetName(int layer, std::string name);
    /// The layer with this name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    /// The layer's name, empty when unnamed or out of range.
    static const std::string& LayerToName(int layer);
    /// Mask of the named layers; unknown names log a warning and add nothing.
    template <typename... Names>
    static int GetMask(Names&&... names) {
        int mask = 0;
        ((mask |= MaskOf(std::string_view(names))), ...);
        return mask;
    }
    static int MaskOf(std::string_view name);

    /// Stops (or allows again) contacts between colliders on layers `a` and `b`, both ways.
    /// Rays and overlap queries use their own masks and are not affected.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Layer `layer` touches exactly the layers in `mask` from now on, and each of them touches
    /// it back: for a layer that should meet one kind of thing only, the rest stays unpaired and
    /// unnoticed. Queries are not affected.
    static void SetCollisionMask(int layer, int mask);
    /// Mask of the layers that layer `layer` touches.
    static int CollisionMask(int layer);
    /// Increases with every change of the collision matrix, so the physics world can refilter.
    static uint64_t MatrixVersion();
};

}  // namespace engine
