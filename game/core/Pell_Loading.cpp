/*
 * Runs the loading panel from switch-on to the change of scene. OnEnable resets the state and
 * starts LoadRoutine, which sets the target progress_ from the background load, while OnFrame
 * eases the bar toward it through AdvanceBar. The two meet in shared fields: the routine sets the
 * bar moving with AllowLerp, and Release, reached from the bar, allows the held scene to activate.
 */
#include "game/core/Pell_Loading.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEvents.h"
#include "game/core/ReferencesManager.h"

namespace game {

void Pell_Loading::UpdateParemeters(int sceneToBeLoadedIndex, float speedFactor, float Delaytime) {
    this->sceneToBeLoadedIndex = sceneToBeLoadedIndex;
    this->speedFactor = speedFactor;
    this->Delaytime = Delaytime;
}

void Pell_Loading::Show(int sceneToBeLoadedIndex, float speedFactor, float Delaytime) {
    UpdateParemeters(sceneToBeLoadedIndex, speedFactor, Delaytime);
    // The restart happens in OnEnable, so a panel that is already on has to go off first. The
    // parameters are stored before this because OnEnable reads Delaytime at once.
    GetObject().SetActive(false);
    GetObject().SetActive(true);
}

void Pell_Loading::OnEnable() {
    asyncOperation.reset();
    onceFlag = false;
    AllowLerp = false;
    nLerp = 0;
    SetFill(0);
    SetPercentage(0);
    progress_ = 0;
    loadNextScene(Delaytime);
    if (*GameConstants::isComingFromSplash && OnShownFromSplash.HasListeners())
        OnShownFromSplash.Raise();
}

void Pell_Loading::loadNextScene(float timeDelay) {
    StartRoutine(LoadRoutine(timeDelay));
}

engine::Routine Pell_Loading::LoadRoutine(float timeDelay) {
    co_await engine::WaitSeconds{timeDelay};
    engine::SceneManager& scenes = GetWorld().Scenes();
    // The index is read after the wait, so UpdateParemeters can still change the target until
    // then. On an unknown index AllowLerp stays false and the bar rests at 0.
    if (!scenes.HasScene(sceneToBeLoadedIndex)) {
        engine::Log::Error("flow",
                           "Pell_Loading on '{}' has sceneToBeLoadedIndex {}, which names no "
                           "scene; the panel stays up.",
                           GetObject().Name(), sceneToBeLoadedIndex);
        co_return;
    }
    AllowLerp = true;
    asyncOperation = scenes.LoadSceneAsync(sceneToBeLoadedIndex);
    asyncOperation->SetAllowSceneActivation(false);
    while (!asyncOperation->IsDone()) {
        if (asyncOperation->Progress() >= heldProgress) {
            co_await engine::WaitSeconds{0.1f};
            // The target lies past full because easing slows down near its goal: at the release
            // mark of 0.995 a target of 1.05 still leaves a gap of 0.055, where 1 would leave
            // 0.005.
            progress_ = 1.05f;
        } else {
            progress_ = asyncOperation->Progress();
        }
        co_await engine::NextFrame{};
    }
}

void Pell_Loading::OnFrame() {
    if (AllowLerp) AdvanceBar(engine::Time::DeltaTime());
}

void Pell_Loading::AdvanceBar(float dt) {
    // Two easings in a row smooth out jumps in the load's progress. With speedFactor 1 and a dt of
    // 0.03, nLerp closes 3% of its gap and fill 2% of its own; the clamp to 1 keeps a long frame
    // from overshooting.
    nLerp += (progress_ - nLerp) * std::clamp(speedFactor * dt, 0.0f, 1.0f);
    SetFill(fill + (nLerp - fill) * std::clamp(speedFactor * dt / 1.5f, 0.0f, 1.0f));
    SetPercentage(static_cast<int>(std::ceil(fill * 100)));
    if (fill > releaseFill && !onceFlag) Release();
}

void Pell_Loading::Release() {
    progress_ = 1.05f;
    AllowLerp = false;
    onceFlag = true;
    SetPercentage(100);
    SetFill(1);
    if (asyncOperation) asyncOperation->SetAllowSceneActivation(true);
}

void Pell_Loading::SetFill(float value) {
    fill = std::clamp(value, 0.0f, 1.0f);
    if (m_loadingFiller) m_loadingFiller->SetFillAmount(fill);
}

void Pell_Loading::SetPercentage(int percent) {
    if (!m_loadingPercentageText) return;
    char buffer[8];
    // One byte is held back for the percent sign, so 100 becomes the four characters "100%".
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer - 1, percent);
    if (error != std::errc{}) return;
    *end++ = '%';
    m_loadingPercentageText->SetText({buffer, static_cast<size_t>(end - buffer)});
}

void Pell_Loading::LoadThroughPanel(engine::World& world, int sceneIndex, float speedFactor) {
    GameEvents::Raise("load_scene", {{"index", sceneIndex}});
    ReferencesManager* registry = ReferencesManager::Instance();
    if (Pell_Loading* loading = registry ? registry->pell_Loading.Get() : nullptr) {
        loading->Show(sceneIndex, speedFactor, 0.0f);
        return;
    }
    // a background load takes over at the end of a frame, never inside the click that asked
    engine::Log::Info("core", "No loading panel is registered; scene {} loads directly.",
                      sceneIndex);
    world.Scenes().LoadSceneAsync(sceneIndex);
}

}  // namespace game
