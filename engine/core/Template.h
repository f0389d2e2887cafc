#pragma once
// A template builds an object tree; World::Instantiate runs it on a fresh root and then brings
// the finished tree to life, so OnCreate sees the whole tree.

#include <functional>
#include <string>

namespace engine {

class SceneObject;

struct Template {
    std::string name;
    /// Adds children and components to `root` (already named after the template).
    std::function<void(SceneObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
