// The fog bank closes the weather's distance fog in while it is on and opens it out again when
// it is switched off, smoothly both ways; through the weather it comes and goes with the effect's
// fifteen seconds.

#include <gtest/gtest.h>

#include "engine/render/RenderSettings.h"
#include "engine/testing/Harness.h"
#include "game/world/FogBank.h"
#include "game/world/WeatherManager.h"

namespace game {
namespace {

glm::vec2 Fog() {
    const auto& s = engine::RenderSettings::Get();
    return {s.fogStartDistance, s.fogEndDistance};
}

TEST(FogBank, ClosesInSmoothlyAndOpensBackToTheWeathersFog) {
    engine::Harness h;
    engine::RenderSettings::SetFogStartDistance(40);
    engine::RenderSettings::SetFogEndDistance(260);
    engine::SceneObject& o = h.GetWorld().CreateObject("FogEffect");
    o.SetActive(false);
    auto& bank = o.AddComponent<FogBank>();
    const glm::vec2 weather{40, 260}, dense{bank.fogStart, bank.fogEnd};
    o.SetActive(true);
    h.StepSeconds(0.5f * bank.fadeSeconds);
    const glm::vec2 half = Fog();
    EXPECT_LT(half.y, weather.y);
    EXPECT_GT(half.y, dense.y) << "on its way in, not jumped";
    h.StepSeconds(bank.fadeSeconds);
    EXPECT_EQ(Fog(), dense);
    EXPECT_FLOAT_EQ(bank.Amount(), 1.0f);

    o.SetActive(false);
    h.StepSeconds(0.5f * bank.fadeSeconds);
    EXPECT_GT(Fog().y, dense.y) << "opening out while switched off";
    EXPECT_LT(Fog().y, weather.y);
    h.StepSeconds(bank.fadeSeconds);
    EXPECT_EQ(Fog(), weather);
}

TEST(FogBank, ComesAndGoesWithTheWeatherEffect) {
    engine::Harness h;
    engine::World& world = h.GetWorld();
    engine::SceneObject& fog = world.CreateObject("FogEffect");
    fog.SetActive(false);
    fog.AddComponent<FogBank>();
    engine::SceneObject& o = world.CreateObject("WeatherManager");
    o.SetActive(false);
    auto& m = o.AddComponent<WeatherManager>();
    std::string error;
    for (const WeatherSettings& s : WeatherSettings::Load("weathers", error))
        if (s.weather == Weather::stormy) m.currentWeather = s;
    ASSERT_TRUE(m.currentWeather);
    m.isTesting = true;
    // whichever the draw, the effect is the bank
    m.rainEffect = m.fogEffect = engine::Ref<engine::SceneObject>(fog);
    o.SetActive(true);
    const glm::vec2 weather{m.currentWeather->fogStart, m.currentWeather->fogEnd};
    h.StepSeconds(5);
    EXPECT_LT(Fog().y, 0.75f * weather.y) << "the bank is in";
    h.StepSeconds(14);
    EXPECT_EQ(Fog(), weather) << "out again after the effect's time";
}

}  // namespace
}  // namespace game
