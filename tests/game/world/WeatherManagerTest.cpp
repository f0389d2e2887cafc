// The run's weather: records from the data asset, dark weathers, the rain or fog of the first
// seconds, and the look applied to the scene.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/Resources.h"
#include "engine/testing/Harness.h"
#include "game/world/WeatherManager.h"

namespace game {
namespace {

// Builds a weather manager with a sun, a rain object and a fog object that the tests can inspect
// afterwards. The pointers stay null until `Make` has run.
class WeatherManagerTest : public ::testing::Test {
  protected:
    // Starts a manager on the asset's record for `w` and runs one frame, so the look is already
    // applied on return and the timers are one frame old.
    WeatherManager& Make(Weather w) {
        engine::World& world = h.GetWorld();
        sun = &world.CreateObject("Sun").AddComponent<engine::DirectionalLight>();
        rain = &world.CreateObject("Rain");
        fog = &world.CreateObject("Fog");
        rain->SetActive(false);
        fog->SetActive(false);
        engine::SceneObject& o = world.CreateObject("WeatherManager");
        // The object stays inactive while its fields are filled in and is switched on last, so the
        // manager starts with its references and record in place.
        o.SetActive(false);
        auto& m = o.AddComponent<WeatherManager>();
        m.directionalLight = engine::Ref<engine::DirectionalLight>(sun);
        m.rainEffect = engine::Ref<engine::SceneObject>(rain);
        m.fogEffect = engine::Ref<engine::SceneObject>(fog);
        std::string error;
        // If the asset had no record for `w`, `currentWeather` would stay unset. Callers rely on
        // the record chosen here still being the current one after the first frame.
        for (const WeatherSettings& s : WeatherSettings::Load("weathers", error))
            if (s.weather == w) m.currentWeather = s;
        EXPECT_EQ(error, "");
        m.isTesting = true;
        o.SetActive(true);
        h.StepFrames(1);
        return m;
    }

    engine::Harness h;
    engine::DirectionalLight* sun = nullptr;
    engine::SceneObject* rain = nullptr;
    engine::SceneObject* fog = nullptr;
};

TEST_F(WeatherManagerTest, TheAssetHoldsOneRecordPerWeatherInOrder) {
    std::string error;
    const auto records = WeatherSettings::Load("weathers", error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(records.size(), 5u);
    // The records must follow the order of the enum's values, so that a weather's number is also
    // its index in the list.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(records[i].weather, static_cast<Weather>(i));
        EXPECT_LT(records[i].fogStart, records[i].fogEnd);
        ASSERT_NE(records[i].skyboxMat, nullptr);
    }
    EXPECT_GT(records[0].directionalLightIntensity, records[1].directionalLightIntensity)
        << "the day sun outshines the night's";
}

TEST_F(WeatherManagerTest, AMalformedRecordNamesFileAndField) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lanesplit-weather-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ifstream authored(engine::Resources::Directory() / "weathers.json");
    std::string text((std::istreambuf_iterator<char>(authored)), std::istreambuf_iterator<char>());
    const size_t at = text.find("\"fogStart\": 120");
    // The edit below depends on this exact text in the authored asset. If the day's value or the
    // spacing changes, the test stops here and doesn't go on with an unedited copy.
    ASSERT_NE(at, std::string::npos);
    // The 15 characters are the whole of `"fogStart": 120`. The file remains valid JSON, so the
    // error has to come from the field's type and not from the parser.
    text.replace(at, 15, "\"fogStart\": \"near\"");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before `Load` reads it.
    std::ofstream(dir / "weathers.json") << text;
    engine::Resources::SetDirectory(dir);
    std::string error;
    WeatherSettings::Load("weathers", error);
    EXPECT_NE(error.find("weathers.json"), std::string::npos) << error;
    EXPECT_NE(error.find("fogStart"), std::string::npos) << error;

    std::ofstream(dir / "weathers.json") << R"({"weathers": [{"weather": "foggy"}]})";
    WeatherSettings::Load("weathers", error);
    // For a bad list entry the message gives its index as well as the field, so it can be found
    // among several records.
    EXPECT_NE(error.find("weathers[0].weather"), std::string::npos) << error;
    // The resource directory is shared by the whole process, so it must be reset for the tests
    // that follow. Only EXPECTs come after it was changed, so a failed check still reaches this
    // line.
    engine::Resources::SetDirectory({});
    std::filesystem::remove_all(dir);
}

TEST_F(WeatherManagerTest, AHalfDrawShowsFog) {
    // The comparison is strict: exactly 0.5 gives fog, and rain needs a draw above it.
    EXPECT_FALSE(WeatherManager::ShowsRain(0.5f));
    EXPECT_TRUE(WeatherManager::ShowsRain(0.51f));
}

// `effect` says whether rain or fog shows at the start, not which of them, since that depends on
// the draw.
struct DarkCase {
    const char* name;
    Weather weather;
    bool dark;
    bool effect;
};

// Uses WithParamInterface because the fixture already derives from Test; TestWithParam would bring
// in a second Test base.
class WeatherKinds : public WeatherManagerTest, public ::testing::WithParamInterface<DarkCase> {};

TEST_P(WeatherKinds, DarknessAndTheEffectOfTheFirstFifteenSeconds) {
    const DarkCase& c = GetParam();
    WeatherManager& m = Make(c.weather);
    EXPECT_EQ(m.GetIfDarkWeather(), c.dark);
    EXPECT_EQ(rain->ActiveSelf() || fog->ActiveSelf(), c.effect);
    // The line above would also accept both at once, so this one rules that out.
    EXPECT_FALSE(rain->ActiveSelf() && fog->ActiveSelf());
    // `Make` has already run one frame, so this lands at about 14.5 s, just before the limit, and
    // the next step at about 15.5 s, just after it.
    h.StepSeconds(14.5);
    EXPECT_EQ(rain->ActiveSelf() || fog->ActiveSelf(), c.effect);
    h.StepSeconds(1);
    EXPECT_FALSE(rain->ActiveSelf() || fog->ActiveSelf()) << "off for good after 15 s";
}

// Evening is the case that keeps the two flags apart: it counts as dark but shows neither rain nor
// fog.
INSTANTIATE_TEST_SUITE_P(Weathers, WeatherKinds,
                         ::testing::Values(DarkCase{"Day", Weather::day, false, false},
                                           DarkCase{"Night", Weather::night, true, true},
                                           DarkCase{"Stormy", Weather::stormy, true, true},
                                           DarkCase{"Evening", Weather::evening, true, false},
                                           DarkCase{"Cloudy", Weather::cloudy, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeatherManagerTest, TheRecordReachesSkyFogAndSun) {
    WeatherManager& m = Make(Weather::evening);
    const WeatherSettings& w = *m.currentWeather;
    // The render settings are global, so the manager's effect on them can be read without a
    // reference to it.
    const auto& r = engine::RenderSettings::Get();
    EXPECT_EQ(r.fogColor, w.fogColor);
    EXPECT_EQ(r.fogStartDistance, w.fogStart);
    EXPECT_EQ(r.fogEndDistance, w.fogEnd);
    EXPECT_EQ(r.ambientLight, w.ambientColor);
    EXPECT_EQ(r.ambientIntensity, w.intensityMultiplier);
    // The horizon colour has no field of its own in the record and comes from the skybox material.
    EXPECT_EQ(r.skyHorizonColor, w.skyboxMat->GetColor("_HorizonColor"));
    EXPECT_EQ(sun->color, w.directionalLightColor);
    EXPECT_EQ(sun->intensity, w.directionalLightIntensity);
    const glm::vec3 e = sun->GetTransform().EulerAngles();
    EXPECT_NEAR(e.x, w.directionalLightRotation.x, 1e-3f);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// One seed could draw night by chance. If the draw among five records were even, four seeds in a
// row would do so once in 5^4 = 625 times.
TEST(ForcedWeather, EverySeedShowsTheForcedWeatherAndTellsTheRun) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        engine::Harness h({.seed = seed});
        engine::World& world = h.GetWorld();
        std::string error;
        engine::SceneObject& o = world.CreateObject("WeatherManager");
        o.SetActive(false);
        auto& m = o.AddComponent<WeatherManager>();
        // Here the manager gets the full list and no current record, so it has to choose one
        // itself, with the forced weather deciding.
        m.weatherSettings = WeatherSettings::Load("weathers", error);
        ASSERT_EQ(error, "");
        m.forcedWeather = static_cast<int>(Weather::night);
        o.SetActive(true);
        h.StepFrames(1);
        ASSERT_TRUE(m.currentWeather) << seed;
        EXPECT_EQ(m.currentWeather->weather, Weather::night) << seed;
        EXPECT_TRUE(m.GetIfDarkWeather()) << seed;
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Effect 1 forces rain and 0 forces fog. Stormy is used because it is a weather that shows an
// effect at all, and several seeds make sure the forced value wins over the draw.
TEST(ForcedWeather, AForcedEffectShowsOnEverySeed) {
    for (const int effect : {0, 1})
        for (uint64_t seed : {1u, 2u, 3u, 4u}) {
            engine::Harness h({.seed = seed});
            engine::World& world = h.GetWorld();
            engine::SceneObject& rain = world.CreateObject("Rain");
            engine::SceneObject& fog = world.CreateObject("Fog");
            rain.SetActive(false);
            fog.SetActive(false);
            engine::SceneObject& o = world.CreateObject("WeatherManager");
            o.SetActive(false);
            auto& m = o.AddComponent<WeatherManager>();
            std::string error;
            m.weatherSettings = WeatherSettings::Load("weathers", error);
            m.forcedWeather = static_cast<int>(Weather::stormy);
            m.forcedEffect = effect;
            m.rainEffect = engine::Ref<engine::SceneObject>(rain);
            m.fogEffect = engine::Ref<engine::SceneObject>(fog);
            o.SetActive(true);
            h.StepFrames(1);
            // Both objects are checked, so showing the right effect together with the other one
            // fails too.
            EXPECT_EQ(rain.ActiveSelf(), effect == 1) << seed;
            EXPECT_EQ(fog.ActiveSelf(), effect == 0) << seed;
        }
}

}  // namespace
}  // namespace game
