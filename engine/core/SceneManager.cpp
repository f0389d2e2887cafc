/*
 * Keeps a table of scene builders by build index and replaces the active scene through Switch,
 * which is reached by two routes. A plain load leaves its index in pendingIndex, or switches at
 * once outside a frame. A background load waits in loads until ProcessLoads has run its builder
 * against its own staged list, then moves to readyLoad. PerformPendingSwitch carries out at most
 * one waiting switch per call.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Event<int>& SceneManager::SceneLoaded() {
    static Event<int> event;
    return event;
}

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    scenes[buildIndex] = SceneInfo{std::move(name), std::move(builder)};
}

std::string SceneManager::ActiveSceneName() const {
    auto it = scenes.find(activeIndex);
    return it == scenes.end() ? std::string() : it->second.name;
}

void SceneManager::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Log::Error("core", "scene {} is not registered; register it before loading it", buildIndex);
        return;
    }
    // Only one index is held, so of several loads asked for within a frame the last one wins.
    if (world.InFrame())
        pendingIndex = buildIndex;
    else
        Switch(buildIndex, nullptr);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int buildIndex) {
    auto load = std::make_shared<SceneLoad>();
    load->buildIndex = buildIndex;
    load->requestFrame = world.GetTime().frameCount;
    if (!HasScene(buildIndex)) {
        Log::Error("core", "scene {} is not registered; the background load ends at once",
                   buildIndex);
        // Progress stays at 0 on this path, so IsDone is what ends a caller's wait.
        load->done = true;
        return load;
    }
    loads.push_back(load);
    return load;
}

void SceneManager::ProcessLoads() {
    for (auto& load : loads) {
        // prepared in the frame after the request, so progress 0 is seen for a frame
        if (load->prepared || load->requestFrame >= world.GetTime().frameCount) continue;
        // staging points at this load's list only while its builder runs; the earlier target is
        // put back afterwards.
        auto* previous = world.staging;
        world.staging = &load->staged;
        world.buildingSceneIndex = load->buildIndex;
        scenes[load->buildIndex].builder(world);
        world.buildingSceneIndex = -1;
        world.staging = previous;
        load->prepared = true;
        load->progress = 0.9f;
    }
    // One load is ready at a time; the others stay in loads, in request order, until it has
    // switched.
    if (readyLoad) return;
    for (auto it = loads.begin(); it != loads.end(); ++it)
        if ((*it)->prepared && (*it)->allowActivation) {
            readyLoad = *it;
            loads.erase(it);
            break;
        }
}

void SceneManager::PerformPendingSwitch() {
    // A ready background load goes first; a pending index stays queued for the next call.
    if (readyLoad) {
        auto load = std::move(readyLoad);
        readyLoad = nullptr;
        Switch(load->buildIndex, &load->staged);
        load->progress = 1.0f;
        load->done = true;
        return;
    }
    if (pendingIndex >= 0) {
        const int index = pendingIndex;
        // Cleared before the switch, so an index queued by a callback during it is not wiped
        // afterwards.
        pendingIndex = -1;
        Switch(index, nullptr);
    }
}

void SceneManager::Switch(int buildIndex, std::vector<std::unique_ptr<SceneObject>>* staged) {
    for (Subsystem* s : world.subsystems) s->OnSceneUnloading(world);

    // tear down the leaving scene's objects; the kept ones stay where they are
    std::vector<SceneObject*> leaving;
    for (auto& root : world.roots)
        if (!root->survivesSceneChange) leaving.push_back(root.get());
    // Gathered beforehand, so destroying roots cannot disturb the walk over world.roots.
    for (SceneObject* root : leaving) {
        root->destroyRequested = true;
        world.DestroyNow(*root);
    }

    activeIndex = buildIndex;
    std::vector<std::unique_ptr<SceneObject>> built;
    if (!staged) {
        world.staging = &built;
        world.buildingSceneIndex = buildIndex;
        scenes[buildIndex].builder(world);
        world.buildingSceneIndex = -1;
        world.staging = nullptr;
        staged = &built;
    }
    // the whole scene exists before any of it comes to life
    std::vector<SceneObject*> arrived;
    for (auto& root : *staged) {
        arrived.push_back(root.get());
        world.AttachRoot(std::move(root));
    }
    staged->clear();
    // Waking an earlier root may have destroyed or deactivated this one.
    for (SceneObject* root : arrived)
        if (root->IsAlive() && root->ActiveInHierarchy()) world.BringToLife(*root);

    for (Subsystem* s : world.subsystems) s->OnSceneLoaded(world, buildIndex);
    SceneLoaded().Raise(buildIndex);
}

}  // namespace engine
