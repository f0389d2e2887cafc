#pragma once
// Scenes by build index. A scene is a builder function; loading tears down the objects of the
// current scene (those not kept across scene changes) and builds the new one.

#include "engine/core/Event.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
class SceneObject;

/// A background load. Progress rises to 0.9 while the scene is prepared and stops there while
/// activation is held; the scene takes over at the end of the frame once activation is allowed.
class SceneLoad {
public:
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    bool AllowSceneActivation() const { return allowActivation; }
    void SetAllowSceneActivation(bool value) { allowActivation = value; }
    int BuildIndex() const { return buildIndex; }

private:
    friend class SceneManager;
    int buildIndex = -1;
    float progress = 0;
    bool allowActivation = true;
    bool done = false;
    bool prepared = false;
    uint64_t requestFrame = 0;
    std::vector<std::unique_ptr<SceneObject>> staged;
};

class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(World& world) : world(world) {}

    void Register(int buildIndex, std::string name, Builder builder);
    bool HasScene(int buildIndex) const { return scenes.count(buildIndex) != 0; }

    /// Switches scene at the end of the current frame (at once when called outside a frame).
    void LoadScene(int buildIndex);
    /// Starts a background load; the handle shows progress and holds or releases activation.
    std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex);
    /// Loads the active scene again.
    void ReloadActiveScene() { LoadScene(activeIndex); }

    int ActiveSceneIndex() const { return activeIndex; }
    std::string ActiveSceneName() const;

    /// Raised after a scene has been built and its objects brought to life.
    static Event<int>& SceneLoaded();

    /// World internals: prepares background loads and performs the switch due this frame.
    void ProcessLoads();
    void PerformPendingSwitch();
    bool HasPendingSwitch() const { return pendingIndex >= 0 || readyLoad != nullptr; }

private:
    struct SceneInfo {
        std::string name;
        Builder builder;
    };
    void Switch(int buildIndex, std::vector<std::unique_ptr<SceneObject>>* staged);

    World& world;
    std::map<int, SceneInfo> scenes;
    int activeIndex = -1;
    int pendingIndex = -1;
    std::vector<std::shared_ptr<SceneLoad>> loads;
    std::shared_ptr<SceneLoad> readyLoad;
};

}  // namespace engine
