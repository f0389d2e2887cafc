#pragma once
// Picks the run's weather before the first frame and applies it to the scene's sky, ambient
// light, fog and sun; tells the flow controller, so that traffic lights up in dark weathers; and
// for night, stormy and cloudy runs shows rain or fog for the first effectStayTime seconds. At
// night it offers the headlight button.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/WeatherSettings.h"

namespace engine {
class Button;
class DirectionalLight;
}  // namespace engine

namespace game {

class WeatherManager : public engine::Component {
  public:
    // ---- authored ----
    std::vector<WeatherSettings> weatherSettings;  ///< the weathers to choose from
    engine::Ref<engine::DirectionalLight> directionalLight;
    engine::Ref<engine::SceneObject> rainEffect;  ///< off by default
    engine::Ref<engine::SceneObject> fogEffect;   ///< off by default
    int effectStayTime = 15;                      ///< s of game time the effect stays on
    engine::Ref<engine::Button> headlightButton;  ///< hidden by default
    /// A weather (a Weather value) to show instead of drawing one, for screenshots and bug
    /// reports; -1 draws as usual. A weather with no record draws as usual too.
    int forcedWeather = -1;
    /// Likewise the effect of a weather that has one: 1 rain, 0 fog, -1 as drawn. The draw is
    /// made all the same, so the rest of the run draws as it would.
    int forcedEffect = -1;

    // ---- running ----
    std::optional<WeatherSettings> currentWeather;
    bool isDarkWeather = false;
    engine::Ref<engine::SceneObject> playerHeadlight;
    bool isTesting = false;  ///< use the preset currentWeather and leave the flow controller alone

    /// A weather effect is rain for a draw in [0, 1] above one half, else fog.
    static bool ShowsRain(float draw) { return draw > 0.5f; }
    bool GetIfDarkWeather() const { return isDarkWeather; }
    /// Draws (unless testing) and applies the weather; once, before the first frame.
    void InitWeather();
    /// Finds the rider's headlight and gives its beam the weather's brightness; at night shows
    /// the button that toggles it.
    void InitHeadlight();
    void ToggleHeadlight();

    void OnStart() override;

  private:
    void StartWeatherEffect();
    engine::Routine TurnOffEffects();
    void Apply(const WeatherSettings& w);
};

}  // namespace game
