#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/bikes/BikeCatalog.h"
#include "engine/storage/Resources.h"
#include "engine/testing/Harness.h"
#include "game/core/Krel_DunewickProperties.h"
#include "game/core/PrefsManager.h"

namespace game {
namespace {

// A resources folder of its own, written per test.
class TuningAssets : public ::testing::Test {
  protected:
    // One folder per test and process: CTest runs the cases side by side.
    TuningAssets()
        : dir(std::filesystem::temp_directory_path() /
              (std::string("lanesplit_tuning_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
               std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Resources::SetDirectory(dir);
    }
    ~TuningAssets() override {
        engine::Resources::SetDirectory({});
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / (name + ".json")) << text;
    }

    engine::Harness h;
    std::filesystem::path dir;
};

TEST_F(TuningAssets, TheRecordFillsAbsentFieldsWithDefaultsAndIsCached) {
    Write("Krel_DunewickProperties",
          R"({"_totalNearMissMoneyMP": 45, "gameplayClips": ["a", "b"]})");
    const Krel_DunewickProperties* p = Krel_DunewickProperties::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_totalNearMissMoneyMP, 45);
    EXPECT_EQ(p->_minimumSpeedForGainScore, 80);
    EXPECT_EQ(p->_totalDistanceMoneyMP, 360);
    EXPECT_EQ(p->gameplayClips, (std::vector<std::string>{"a", "b"}));
    Write("Krel_DunewickProperties", R"({"_totalNearMissMoneyMP": 1})");
    EXPECT_EQ(Krel_DunewickProperties::Instance(), p);
    EXPECT_EQ(Krel_DunewickProperties::Instance()->_totalNearMissMoneyMP, 45);
}

TEST_F(TuningAssets, ABadRecordNamesFileAndFieldAndCachesNothing) {
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {R"({"_totalDistanceMoneyMP": "lots"})", "_totalDistanceMoneyMP"},
        {R"({"gameplayClips": [1, 2]})", "gameplayClips[0]"},
        {R"([1, 2, 3])", "Krel_DunewickProperties"},
        {R"({"trafficCarsLayer": )", "Krel_DunewickProperties"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Write("Krel_DunewickProperties", c.text);
        Krel_DunewickProperties record;
        std::string error;
        EXPECT_FALSE(Krel_DunewickProperties::Load("Krel_DunewickProperties", record, error));
        EXPECT_NE(error.find("Krel_DunewickProperties.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(Krel_DunewickProperties::Instance(), nullptr);
    }
    std::filesystem::remove(dir / "Krel_DunewickProperties.json");
    EXPECT_EQ(Krel_DunewickProperties::Instance(), nullptr) << "a missing asset yields none";
}

constexpr const char* oneBike = R"({"bikes": [{
    "bikeName": "Test", "baseCost": 0, "baseSpeed": 100, "baseAcceleration": 40,
    "upgradeCosts": [10, 20], "upgradeSpeeds": [110, 120], "upgradeAccelerations": [45, 50],
    "powerBase": 10, "handlingBase": 10, "brakingBase": 10,
    "maxSpeedForUI": 300, "maxAccelerationForUI": 100,
    "engine": {"GearRatio": [0, 0, 8, 6]}
}]})";

TEST_F(TuningAssets, TheBikeCatalogReadsRecordAndEngine) {
    Write("bikes", oneBike);
    std::vector<content::BikeEntry> bikes;
    std::string error;
    ASSERT_TRUE(content::BikeCatalog::Load("bikes", bikes, error)) << error;
    ASSERT_EQ(bikes.size(), 1u);
    EXPECT_EQ(bikes[0].bike.bikeName, "Test");
    EXPECT_EQ(bikes[0].bike.bikeIndex, 0);
    EXPECT_EQ(bikes[0].bike.perUpgradeIncrement, 5.0f);
    EXPECT_EQ(bikes[0].settings.engine.GearRatio, (std::vector<float>{0, 0, 8, 6}));
    EXPECT_EQ(bikes[0].settings.engine.MaxEngineRPM, 12000.0f);

    // the garage's figures follow the stored upgrade level
    const PlayerBike& b = bikes[0].bike;
    EXPECT_EQ(b.GetCurrentSpeed(), 100);
    PrefsManager::SetBikesCurrentUpgradeLevel(0, 2);
    EXPECT_EQ(b.GetCurrentSpeed(), 120);
    EXPECT_EQ(b.GetCurrentAcceleration(), 50);
    PrefsManager::SetBikesCurrentUpgradeLevel(0, 9);
    EXPECT_EQ(b.GetCurrentSpeed(), 120) << "past the table: its last figure, not a read past it";
}

TEST_F(TuningAssets, ABadBikeCatalogNamesFileAndField) {
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {R"({"bikes": []})", "bikes"},
        {R"({"bikes": [{"bikeName": "X"}]})", "bikes[0].baseCost"},
        {R"({"bikes": [{"bikeName": "X", "baseCost": 0, "baseSpeed": 1, "baseAcceleration": 1,
            "upgradeCosts": [], "upgradeSpeeds": [], "upgradeAccelerations": [],
            "powerBase": 1, "handlingBase": 1, "brakingBase": 1, "maxSpeedForUI": 1,
            "maxAccelerationForUI": 1, "engine": {"GearRatio": [0, 0]}}]})",
         "bikes[0].engine.GearRatio"},
        {R"({"bikes": [{"bikeName": "X", "bikeIndex": 3, "baseCost": 0, "baseSpeed": 1,
            "baseAcceleration": 1, "upgradeCosts": [], "upgradeSpeeds": [],
            "upgradeAccelerations": [], "powerBase": 1, "handlingBase": 1, "brakingBase": 1,
            "maxSpeedForUI": 1, "maxAccelerationForUI": 1, "engine": {"GearRatio": [0, 0, 5]}}]})",
         "bikes[0].bikeIndex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mentions);
        Write("bikes", c.text);
        std::vector<content::BikeEntry> bikes;
        std::string error;
        EXPECT_FALSE(content::BikeCatalog::Load("bikes", bikes, error));
        EXPECT_NE(error.find("bikes.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace game
