/*
 * Keeps a renderer's material slots and a parallel list of flags telling which slots hold its
 * private copy. Lookups go through SharedMaterial, replacements clear the flags and then call the
 * listener, and OwnMaterial copies a shared material once before handing it out for changes.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
// A lasting empty pointer, so that SharedMaterial can return a reference even when there is no
// material.
const std::shared_ptr<Material>& NoMaterial() {
    static const std::shared_ptr<Material> none;
    return none;
}
}  // namespace

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh(std::move(mesh)) {
    if (material) SetMaterial(std::move(material));
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial(int index) const {
    if (materials.empty() || index < 0) return NoMaterial();
    // With two materials, index 5 is served by slot 1.
    return materials[std::min(static_cast<size_t>(index), materials.size() - 1)];
}

Material* MeshRenderer::GetMaterial(int index) const {
    return SharedMaterial(index).get();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material, int index) {
    if (index < 0) {
        Log::Warning("render", "MeshRenderer on '{}' was given material slot {}; slots start at 0.",
                     GetObject().Name(), index);
        return;
    }
    // Slots skipped over by the growth stay null.
    if (static_cast<size_t>(index) >= materials.size()) materials.resize(index + 1);
    if (owned.size() < materials.size()) owned.resize(materials.size(), false);
    materials[index] = std::move(material);
    // The new material may have other users, so the next OwnMaterial call has to copy it afresh.
    owned[index] = false;
    if (swapped) swapped();
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> values) {
    materials = std::move(values);
    owned.assign(materials.size(), false);  // copies made for the old ones are gone with them
    if (swapped) swapped();
}

Material& MeshRenderer::OwnMaterial(int index) {
    if (index < 0) index = 0;
    if (static_cast<size_t>(index) >= materials.size()) materials.resize(index + 1);
    if (owned.size() < materials.size()) owned.resize(materials.size(), false);
    if (!owned[index]) {
        const std::shared_ptr<Material>& shared = SharedMaterial(index);
        materials[index] =
            shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
        owned[index] = true;
    }
    return *materials[index];
}

Bounds MeshRenderer::WorldBounds() const {
    const glm::mat4& m = GetTransform().LocalToWorld();
    // Column 3 of the matrix is the object's world position.
    if (!mesh) return Bounds(glm::vec3(m[3]), glm::vec3(0.0f));
    return mesh->GetBounds().Transformed(m);
}

}  // namespace engine
