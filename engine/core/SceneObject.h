#pragma once
// A node of the scene: name, tag, layer, active flag, parent and children, a transform and
// components. Objects are made by the World (CreateObject, Instantiate) and owned by their parent,
// or by the world for roots.

#include "engine/core/EngineObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class World;

class SceneObject : public EngineObject {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    /// Physics layer, 0 to 31.
    int Layer() const { return layer; }
    void SetLayer(int value);
    /// Grows whenever any object of the process changes its layer (compared only).
    static uint64_t LayerChanges() { return layerChanges; }
    /// Grows whenever any object of the process may have changed ActiveInHierarchy: its own or
    /// an ancestor's active flag, its parent, or its being in the world (compared only).
    static uint64_t HierarchyChanges() { return hierarchyChanges; }
    /// Grows whenever any object of the process gains or loses a component, a parent or a child
    /// (compared only): what is above or on an object stands while it does not grow.
    static uint64_t TreeChanges() { return treeChanges; }

    bool ActiveSelf() const { return activeSelf; }
    /// Active, and every ancestor is active, and the object is in the world (not being built).
    bool ActiveInHierarchy() const;
    /// Runs OnCreate/OnEnable or OnDisable of the subtree's components as the hierarchy changes;
    /// deactivation stops their routines.
    void SetActive(bool value);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    World& GetWorld() const { return world; }

    SceneObject* Parent() const { return parent; }
    /// Moves the object under `newParent` (nullptr: a root). With keepWorld the world placement
    /// stays as it was; otherwise the local values are kept.
    void SetParent(SceneObject* newParent, bool keepWorld = true);
    size_t ChildCount() const { return children.size(); }
    SceneObject* Child(size_t index) const { return children[index].get(); }
    /// Direct child by name, or a path of names separated by '/'; nullptr when absent.
    SceneObject* FindChild(std::string_view path) const;
    /// The topmost ancestor (itself for a root).
    SceneObject& Root();

    // ---- Components ----

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);

    /// The first component of type T (or derived), enabled or not.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    /// This object first, then descendants depth first; inactive ones only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// This object first, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const;

    size_t ComponentCount() const { return components.size(); }
    Component* ComponentAt(size_t index) const { return components[index].get(); }

    /// Kept across scene changes (roots only).
    bool SurvivesSceneChange() const { return survivesSceneChange; }
    bool DestroyRequested() const { return destroyRequested; }
    /// Build index of the scene the object belongs to.
    int SceneIndex() const { return sceneIndex; }

private:
    friend class World;
    friend class Component;
    friend class SceneManager;

    void AttachComponent(std::unique_ptr<Component> component, uint8_t loops);
    /// Sets the parent and the transform's link to the parent's transform together.
    void LinkParent(SceneObject* newParent) {
        ++hierarchyChanges;
        ++treeChanges;
        parent = newParent;
        transform.parent = newParent ? &newParent->transform : nullptr;
    }
    template <typename T>
    static T* FindInSubtree(const SceneObject& o, bool includeInactive);

    World& world;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool inWorld = false;  // attached to the world's tree (false while a template or staged scene is built)
    static inline uint64_t layerChanges = 0;
    static inline uint64_t hierarchyChanges = 0;
    static inline uint64_t treeChanges = 0;
    bool survivesSceneChange = false;
    bool destroyRequested = false;
    int sceneIndex = -1;
    SceneObject* parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    Transform transform{*this};
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <typename T>
constexpr uint8_t LoopsOf() {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), decltype(&Component::OnPhysicsStep)>)
        m |= LoopPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), decltype(&Component::OnFrame)>) m |= LoopFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnAfterFrame), decltype(&Component::OnAfterFrame)>)
        m |= LoopAfterFrame;
    return m;
}

template <typename T, typename... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component), LoopsOf<T>());
    return ref;
}

template <typename T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components)
        if (!c->destroyRequested)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components)
        if (!c->destroyRequested)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy() && inWorld) return nullptr;
    return FindInSubtree<T>(*this, includeInactive);
}

template <typename T>
T* SceneObject::FindInSubtree(const SceneObject& o, bool includeInactive) {
    // depth first without a work list, so instance lookups cost no allocation
    if (T* found = o.GetComponent<T>()) return found;
    for (const auto& child : o.children) {
        if (!includeInactive && !child->activeSelf) continue;
        if (T* found = FindInSubtree<T>(*child, includeInactive)) return found;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy() && inWorld) return out;
    std::vector<const SceneObject*> stack{this};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (o != this && !includeInactive && !o->activeSelf) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
        for (size_t i = o->children.size(); i-- > 0;) stack.push_back(o->children[i].get());
    }
    return out;
}

template <typename T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
