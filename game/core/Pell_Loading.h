#pragma once
// The loading panel every change of scene goes through: a fill bar and a percentage text. Each
// time its object is switched on it waits `Delaytime`, loads the target scene in the background
// with activation held back, eases the bar toward the load's progress and releases the new scene
// only once the bar is full. Build index 0 is the splash scene, 1 the menu, 2 the gameplay.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class SceneLoad;
class Text;
}  // namespace engine

namespace game {

class Pell_Loading : public engine::Component {
  public:
    /// Above this fill the bar counts as full and the scene is released.
    static constexpr float releaseFill = 0.995f;
    /// Where a held-back load stops reporting; from here the bar is sent past full.
    static constexpr float heldProgress = 0.89f;

    // ---- authored ----
    float Delaytime = 3.5f;  ///< s of game time before the load starts
    engine::Ref<engine::Text> m_loadingPercentageText;
    engine::Ref<engine::Image> m_loadingFiller;
    float speedFactor = 1.0f;  ///< rate of the bar's easing
    int sceneToBeLoadedIndex = 1;

    // ---- running ----
    float progress_ = 0;  ///< target the bar moves toward
    bool AllowLerp = false;
    float nLerp = 0;  ///< smoothed target
    bool onceFlag = false;
    std::shared_ptr<engine::SceneLoad> asyncOperation;

    /// Stores the values the next switch-on uses; callers then switch the panel's object on.
    void UpdateParemeters(int sceneToBeLoadedIndex, float speedFactor, float Delaytime);
    /// UpdateParemeters, then switches the panel's object off and on: the load starts afresh.
    void Show(int sceneToBeLoadedIndex, float speedFactor, float Delaytime);
    /// A change of scene asked from a run: the gameplay scene's registered loading panel shows and
    /// loads `sceneIndex` at `speedFactor`; without a panel the scene loads directly in the
    /// background, taking over at the end of the frame. Raises "load_scene" either way.
    static void LoadThroughPanel(engine::World& world, int sceneIndex, float speedFactor);
    /// Starts the load routine after `timeDelay` s of game time.
    void loadNextScene(float timeDelay);
    /// One frame of the bar: eases toward the target and releases the scene when full.
    void AdvanceBar(float dt);
    /// The bar's fill, 0 to 1 (kept even when no filler image is set).
    float Fill() const { return fill; }

    /// Switched on: resets the bar, starts the load and, on the way from the splash, raises
    /// OnShownFromSplash.
    void OnEnable() override;
    /// The first loading screen after the splash is up: the ads side offers its app-open ad.
    inline static engine::Event<> OnShownFromSplash;
    void OnFrame() override;

  private:
    engine::Routine LoadRoutine(float timeDelay);
    void SetFill(float value);
    void SetPercentage(int percent);
    void Release();

    float fill = 0;
};

}  // namespace game
