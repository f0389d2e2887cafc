/*
 * Settles one weather for the run and pushes it to the renderer, the flow controller and the
 * rider's headlight. OnStart finds the sun, then InitWeather fills currentWeather, which
 * InitHeadlight reads, so that order must stay. Night, stormy and cloudy also switch on rain or
 * fog, which a routine ends later. From then on the headlight button's listener drives the rest.
 */
#include "game/world/WeatherManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpotLight.h"
#include "engine/ui/Button.h"
#include "game/core/GameEvents.h"
#include "game/flow/Krel_GamePlayHandler.h"
#include "game/rider/BikeController.h"

namespace game {

void WeatherManager::OnStart() {
    if (!directionalLight)
        directionalLight =
            engine::Ref<engine::DirectionalLight>(engine::DirectionalLight::MainOf(GetWorld()));
    InitWeather();
    InitHeadlight();
}

void WeatherManager::InitWeather() {
    if (!isTesting) {
        if (weatherSettings.empty()) {
            engine::Log::Error("world",
                               "WeatherManager on '{}' has no weather records to choose from.",
                               GetObject().Name());
            return;
        }
        currentWeather.reset();
        // The loop runs on after a match, so of two records for the forced weather the later one
        // is used. A match also means that no random index is drawn below.
        for (const WeatherSettings& record : weatherSettings)
            if (static_cast<int>(record.weather) == forcedWeather) currentWeather = record;
        if (!currentWeather)
            currentWeather =
                weatherSettings[engine::Random::Range(0, static_cast<int>(weatherSettings.size()))];
        if (Krel_GamePlayHandler* handler = Krel_GamePlayHandler::Instance())
            handler->SetWeather(currentWeather->weather);
    }
    if (!currentWeather) {
        engine::Log::Error("world", "WeatherManager on '{}' is testing without a preset weather.",
                           GetObject().Name());
        return;
    }
    switch (currentWeather->weather) {
        case Weather::night:
        case Weather::stormy:
        case Weather::cloudy:
            isDarkWeather = true;
            StartWeatherEffect();
            break;
        case Weather::evening:
            isDarkWeather = true;
            break;
        case Weather::day:
            break;
    }
    Apply(*currentWeather);
}

void WeatherManager::StartWeatherEffect() {
    const bool drawnRain = ShowsRain(engine::Random::Value());
    // With forcedEffect 0 and a draw of 0.8, drawnRain is true, yet 0 == 1 is false and fog is
    // chosen; with -1 the same draw gives rain.
    if (forcedEffect >= 0 ? forcedEffect == 1 : drawnRain) {
        if (rainEffect) rainEffect->SetActive(true);
    } else if (fogEffect) {
        fogEffect->SetActive(true);
    }
    StartRoutine(TurnOffEffects());
}

engine::Routine WeatherManager::TurnOffEffects() {
    // The routine is not told which effect was chosen, so it switches off both.
    co_await engine::WaitSeconds{static_cast<float>(effectStayTime)};
    if (rainEffect) rainEffect->SetActive(false);
    if (fogEffect) fogEffect->SetActive(false);
}

void WeatherManager::Apply(const WeatherSettings& w) {
    engine::RenderSettings::SetSkybox(w.skyboxMat);
    engine::RenderSettings::SetAmbientIntensity(w.intensityMultiplier);
    engine::RenderSettings::SetFogColor(w.fogColor);
    engine::RenderSettings::SetFogStartDistance(w.fogStart);
    engine::RenderSettings::SetFogEndDistance(w.fogEnd);
    engine::RenderSettings::SetAmbientLight(w.ambientColor);
    // Sky, ambient light and fog are already set by now, so a scene without a sun still gets
    // those.
    if (!directionalLight) return;
    directionalLight->GetTransform().SetEulerAngles(w.directionalLightRotation);
    directionalLight->color = w.directionalLightColor;
    directionalLight->intensity = w.directionalLightIntensity;
}

void WeatherManager::InitHeadlight() {
    Krel_GamePlayHandler* handler = Krel_GamePlayHandler::Instance();
    if (handler && handler->bikeController) playerHeadlight = handler->bikeController->headLight;
    // The beam is set in every weather, not just at night; when InitWeather gave up,
    // currentWeather is empty and the beam keeps its own intensity.
    if (playerHeadlight && currentWeather)
        if (auto* beam = playerHeadlight->GetComponentInChildren<engine::SpotLight>(true))
            beam->intensity = currentWeather->headlightIntensity;
    if (!currentWeather || currentWeather->weather != Weather::night || !headlightButton) return;
    headlightButton->GetObject().SetActive(true);
    // Each call registers the toggle again, so this should run once.
    headlightButton->AddListener([this] { ToggleHeadlight(); });
}

void WeatherManager::ToggleHeadlight() {
    if (!playerHeadlight) return;
    playerHeadlight->SetActive(!playerHeadlight->ActiveInHierarchy());
    // The state is read again after the switch, so the event reports what resulted rather than
    // what was asked for.
    GameEvents::Raise("headlight", {{"on", playerHeadlight->ActiveInHierarchy() ? 1 : 0}});
}

}  // namespace game
