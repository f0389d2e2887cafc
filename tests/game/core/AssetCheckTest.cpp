/*
 * Runs the asset check against a private copy of the resources folder, first untouched and then
 * with one piece of damage at a time. The fixture makes the copy, points the resource loader at
 * it, and undoes both when the test ends. Its read and write helpers let the table test save a
 * file's text, change it, run the check and put the text back. Cases share one copy on disk, so
 * each depends on the one before having been undone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/AssetCheck.h"
#include "engine/storage/Resources.h"

namespace content {
namespace {

// A copy of the game's own resources folder, named "resources" so messages read as they would
// for the installed game; each case damages one asset in it and puts it back.
class DamagedAssets : public ::testing::Test {
  protected:
    // The real folder must be looked up before SetDirectory redirects the loader. That works
    // because source is declared ahead of dir, and members initialise in declaration order.
    DamagedAssets()
        : source(engine::Resources::Directory()),
          dir(std::filesystem::temp_directory_path() /
              ("lanesplit_damaged_" + std::to_string(::getpid())) / "resources") {
        // The process id keeps test processes running side by side out of each other's copy. A
        // folder left by an earlier process with the same id is cleared first.
        std::filesystem::remove_all(dir.parent_path());
        // A recursive copy creates the resources folder itself but not its parents, so the parent
        // has to exist.
        std::filesystem::create_directories(dir.parent_path());
        std::filesystem::copy(source, dir, std::filesystem::copy_options::recursive);
        engine::Resources::SetDirectory(dir);
    }
    ~DamagedAssets() override {
        // The redirect is dropped before the folder is deleted, so the loader is not left pointing
        // at a removed path.
        engine::Resources::SetDirectory({});
        std::filesystem::remove_all(dir.parent_path());
    }
    std::string Read(const std::string& file) const {
        // A file that cannot be opened reads as an empty string, so a case that searches it for
        // text stops at the ASSERT.
        std::ifstream in(dir / file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Write(const std::string& file, const std::string& text) const {
        // The stream is a temporary, closed at the end of this statement, so the new text can be
        // read back by the check that follows.
        std::ofstream(dir / file, std::ios::trunc) << text;
    }

    std::filesystem::path source, dir;
};

TEST_F(DamagedAssets, TheShippedAssetsPass) {
    EXPECT_EQ(AssetCheck::FirstError(), "");
}

TEST_F(DamagedAssets, EachDamageIsRefusedNamingFileAndField) {
    // The field is the one the message must name, which need not be the one changed: raising
    // fogStart to 900 leaves fogEnd at 400 behind it, and fogEnd is reported. The last case drops
    // the closing brace, so no field can be blamed and only the file name is expected.
    const struct {
        const char* file;
        const char* from;  // "" replaces the whole file
        const char* to;
        const char* field;
    } cases[] = {
        {"Krel_DunewickProperties.json", R"("hornClip": "horn_car")", R"("hornClip": "horn_bus")",
         "hornClip"},
        {"Krel_DunewickProperties.json", R"("gameplay_theme_b")", R"("gameplay_theme_z")",
         "gameplayClips[1]"},
        {"Krel_DunewickProperties.json", R"("_minimumSpeedForGainScore": 20)",
         R"("_minimumSpeedForGainScore": -20)", "_minimumSpeedForGainScore"},
        {"Krel_DunewickProperties.json", R"("trafficCarsLayer": 256)", R"("trafficCarsLayer": 257)",
         "trafficCarsLayer"},
        {"bikes.json", R"("MaxEngineTorque": 110)", R"("MaxEngineTorque": 1e300)",
         "bikes[0].engine.MaxEngineTorque"},
        {"bikes.json", R"("GearRatio": [0, 0, 12.0)", R"("GearRatio": [0, 0, -12.0)",
         "bikes[0].engine.GearRatio[2]"},
        {"bikes.json", R"("upgradeSpeeds": [124, 128, 131, 135, 139])",
         R"("upgradeSpeeds": [124, 128])", "bikes[0].upgradeSpeeds"},
        {"bikes.json", "", R"({"bikes": []})", "bikes"},
        {"weathers.json", R"("fogEnd": 400)", R"("fogEnd": -1)", "weathers[0].fogEnd"},
        {"weathers.json", R"("fogStart": 120)", R"("fogStart": 900)", "weathers[0].fogEnd"},
        {"weathers.json", R"("weather": "night")", R"("weather": "day")", "\"night\""},
        {"weathers.json", R"("directionalLightIntensity": 1.0)",
         R"("directionalLightIntensity": 1e9)", "weathers[0].directionalLightIntensity"},
        {"traffic.json", R"("maximumSpeed": 14)", R"("maximumSpeed": 1e30)",
         "vehicles[0].maximumSpeed"},
        {"traffic.json", R"("count": 7)", R"("count": 7000000)", "initialTraffic.count"},
        {"sounds.json", R"("volume": 0.45)", R"("volume": 1.5)", "sources.Music.volume"},
        {"endless.json", R"("reviveOfferSeconds": 10)", R"("reviveOfferSeconds": 0)",
         "reviveOfferSeconds"},
        {"careerLevels.json", R"("distance": 600)", R"("distance": -600)", "levels[0].distance"},
        {"careerLevels.json", R"("distanceReward": 100})", R"("distanceReward": 2000000000})",
         "levels[0].distanceReward"},
        {"careerLevels.json", R"("levelStartingTime": 26)", R"("levelStartingTime": 1e7)",
         "levels[0].levelStartingTime"},
        {"endless.json", R"("countUpStartDelay": 2.0)", R"("countUpStartDelay": 1e9)",
         "countUpStartDelay"},
        {"services.json", R"("outcome": "success")", R"("outcome": "sometimes")",
         "remoteConfig.outcome"},
        {"remote_config.json", R"("AdTimer": 30)", R"("AdTimer": [30])", "AdTimer"},
        {"remote_config.json", "", "{\"AdTimer\": 30", "remote_config.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.to);
        const std::string intact = Read(c.file);
        std::string damaged = c.to;
        if (*c.from) {
            damaged = intact;
            // Only the first match is changed, which is why the expected paths point at element 0
            // of their lists.
            const size_t at = damaged.find(c.from);
            // A failed ASSERT leaves the test here, before anything is written, so the copy is
            // still intact.
            ASSERT_NE(at, std::string::npos) << "the shipped asset no longer holds " << c.from;
            damaged.replace(at, std::string_view(c.from).size(), c.to);
        }
        Write(c.file, damaged);
        const std::string error = AssetCheck::FirstError();
        EXPECT_NE(error.find(std::string("resources/") + c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        // The EXPECT checks above do not stop the loop, so this runs even for a failed case and
        // its damage cannot show up in the next one.
        Write(c.file, intact);
    }
    // Passing again at the end shows that the cases put back what they changed.
    EXPECT_EQ(AssetCheck::FirstError(), "");
}

}  // namespace
}  // namespace content
