#pragma once
// Draws a mesh with one material per submesh at its object's placement. A renderer that is
// switched off (disabled, or its object inactive) is not in the drawing lists at all, so it
// costs nothing.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ListedComponent.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Switched on and off often with pooled objects: its list keeps no order.
class MeshRenderer : public ListedComponent<MeshRenderer, ListOrder::Any> {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    void SetMesh(std::shared_ptr<Mesh> value) { mesh = std::move(value); }

    /// Material of submesh `index` (the last one serves submeshes past the list); nullptr when
    /// the renderer has none.
    Material* GetMaterial(int index = 0) const;
    const std::shared_ptr<Material>& SharedMaterial(int index = 0) const;
    void SetMaterial(std::shared_ptr<Material> material, int index = 0);
    void SetMaterials(std::vector<std::shared_ptr<Material>> values);
    /// Called after SetMaterial or SetMaterials gave the renderer other materials (OwnMaterial's
    /// copy keeps the look and calls nothing); an empty function clears it. Whoever sets it
    /// clears it before it goes.
    void SetMaterialListener(std::function<void()> listener) { swapped = std::move(listener); }
    size_t MaterialCount() const { return materials.size(); }
    /// A copy of material `index` owned by this renderer alone, made on the first call, so that
    /// changing its colours leaves the other users of the shared material alone.
    Material& OwnMaterial(int index = 0);

    /// The mesh's bounds moved to the object's world placement (an empty box at the object's
    /// position without a mesh).
    Bounds WorldBounds() const;

    /// Every enabled renderer on an active object, of every world.
    static const std::vector<MeshRenderer*>& Active() { return Listed(); }

  private:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<bool> owned;  // materials[i] is this renderer's own copy
    std::function<void()> swapped;
};

}  // namespace engine
