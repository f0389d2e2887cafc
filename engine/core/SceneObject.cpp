/*
 * Keeps a scene object's place in the tree, its active state and its components in step with the
 * world. SetActive and SetParent compare ActiveInHierarchy before and after the change, and wake
 * the object or put it to sleep only when the two differ. Static counters grow with such changes,
 * so a remembered lookup can be checked cheaply.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world(world), name(std::move(name)) {}

// Left to member destruction, the transform would go first, then the components, then the
// children. Clearing by hand lets children go first, while this object's components and transform
// still exist.
SceneObject::~SceneObject() {
    // children and components go with their owner; their life tokens turn dead as they go
    children.clear();
    components.clear();
}

void SceneObject::SetLayer(int value) {
    if (value < 0 || value > 31) {
        Log::Warning("core", "object '{}' cannot take layer {}: layers run from 0 to 31", name, value);
        return;
    }
    if (layer != value) ++layerChanges;
    layer = value;
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent)
        if (!o->activeSelf) return false;
    return inWorld;
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value) return;
    ++hierarchyChanges;
    // Under an inactive parent both readings are false, so only the flag changes and no callback
    // runs.
    const bool was = ActiveInHierarchy();
    activeSelf = value;
    const bool now = ActiveInHierarchy();
    if (was && !now) world.PutToSleep(*this);
    if (!was && now) world.BringToLife(*this);
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent) o = o->parent;
    return *o;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    // "Body/Wheel" splits at 4: "Body" is matched among the children, then "Wheel" among Body's,
    // which empties the path. An empty path returns this object, and the first child wins among
    // equal names.
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : at->children)
            if (child->name == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent) return;
    for (SceneObject* p = newParent; p; p = p->parent)
        if (p == this) {
            Log::Warning("core", "object '{}' cannot become a child of its own descendant '{}'", name,
                         newParent->name);
            return;
        }
    // Read before the move, because world values depend on the old parent.
    const glm::vec3 position = transform.Position();
    const glm::quat rotation = transform.Rotation();
    const glm::vec3 scale = transform.LossyScale();
    const uint64_t version = transform.Version();
    const bool was = ActiveInHierarchy();

    std::unique_ptr<SceneObject> self = world.TakeOwnership(*this);
    if (!self) return;
    if (newParent) {
        LinkParent(newParent);
        newParent->children.push_back(std::move(self));
        world.MarkInWorld(*this, newParent->inWorld);
    } else {
        LinkParent(nullptr);
        world.AttachRoot(std::move(self));
    }
    transform.ParentChanged(version);
    if (keepWorld) {
        transform.SetRotation(rotation);
        transform.SetPosition(position);
        const glm::vec3 parentScale = parent ? parent->transform.LossyScale() : glm::vec3(1.0f);
        // A world scale of 2 under a parent scale of 4 gives 0.5; the floor avoids dividing by a
        // zero parent scale.
        transform.SetLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6f)));
    }

    const bool now = ActiveInHierarchy();
    if (was && !now) world.PutToSleep(*this);
    if (!was && now) world.BringToLife(*this);
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component, uint8_t loops) {
    ++treeChanges;
    Component& c = *component;
    // Owner and loops are set before the component can wake; on an inactive object it is attached
    // without waking.
    c.owner = this;
    c.loops = loops;
    components.push_back(std::move(component));
    if (ActiveInHierarchy()) world.WakeComponent(c);
}

}  // namespace engine
