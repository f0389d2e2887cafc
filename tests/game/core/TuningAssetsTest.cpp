/*
 * Checks the loaders that turn JSON tuning assets into game data: good text must yield the
 * expected values and defaults, and bad text must be refused with an error naming the asset file
 * and the field at fault. Most tests take one path: the fixture points the resources folder at a
 * private directory, Write puts an asset there, a Load call parses it, and the test compares the
 * output or searches the error text. The tests outside the fixture leave the folder alone, so they
 * read the shipped assets and pin balance rules such as payouts and career growth. The resources
 * folder is static state, so it must be redirected before anything is loaded.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/audio/SoundLevels.h"
#include "content/bikes/BikeCatalog.h"
#include "content/traffic/TrafficVehicles.h"
#include "engine/storage/Resources.h"
#include "engine/testing/Harness.h"
#include "game/core/CareerLevelCatalog.h"
#include "game/core/Krel_DunewickProperties.h"
#include "game/core/PrefsManager.h"
#include "game/modes/EndlessRewards.h"
#include "game/modes/EndlessTimings.h"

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
        // A process id can come round again, so a crashed earlier run may have left a folder of
        // the same name. Clearing it first keeps old assets out of tests that expect a file to be
        // missing.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Resources::SetDirectory(dir);
    }
    // The body runs before the members are destroyed, so the harness still exists while the
    // redirection is undone. The override goes first and the folder second, which leaves no moment
    // when the resources folder points at a deleted directory.
    ~TuningAssets() override {
        engine::Resources::SetDirectory({});
        std::filesystem::remove_all(dir);
    }
    // Takes the asset name without its extension, the same name the Load calls take. Opening the
    // stream truncates an existing file, so a second Write replaces the asset. The stream is a
    // temporary that closes at the end of the statement, so the text is on disk before the next
    // Load.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / (name + ".json")) << text;
    }

    // Declared ahead of dir and therefore constructed first: the harness is already up when the
    // constructor body redirects the resources folder.
    engine::Harness h;
    std::filesystem::path dir;
};

// The text sets two fields, and the other two figures checked here, 20 and 360, are not in it, so
// they have to come from the record's own defaults. The second half shows that Instance reads the
// asset once and then keeps the result.
TEST_F(TuningAssets, TheRecordFillsAbsentFieldsWithDefaultsAndIsCached) {
    Write("Krel_DunewickProperties",
          R"({"_totalNearMissMoneyMP": 45, "gameplayClips": ["a", "b"]})");
    const Krel_DunewickProperties* p = Krel_DunewickProperties::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_totalNearMissMoneyMP, 45);
    EXPECT_EQ(p->_minimumSpeedForGainScore, 20);
    EXPECT_EQ(p->_totalDistanceMoneyMP, 360);
    EXPECT_EQ(p->gameplayClips, (std::vector<std::string>{"a", "b"}));
    // The file now says 1, yet the same pointer and the old 45 must come back. Tuning edited while
    // the game runs is therefore not picked up through Instance.
    Write("Krel_DunewickProperties", R"({"_totalNearMissMoneyMP": 1})");
    EXPECT_EQ(Krel_DunewickProperties::Instance(), p);
    EXPECT_EQ(Krel_DunewickProperties::Instance()->_totalNearMissMoneyMP, 45);
}

// The rows cover a wrong type, a wrong type inside a list (where the error carries the element's
// index), a root that is not an object, and text that ends in the middle. Load is called directly
// to get at the error text, since Instance reports failure by a null pointer alone.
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
        // Record and error are made anew for each row, so a message left by the row before cannot
        // satisfy the searches below.
        Krel_DunewickProperties record;
        std::string error;
        EXPECT_FALSE(Krel_DunewickProperties::Load("Krel_DunewickProperties", record, error));
        EXPECT_NE(error.find("Krel_DunewickProperties.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // Instance runs against the same bad file and must give null, not a record that is half
        // filled or all defaults. Callers have to check the pointer.
        EXPECT_EQ(Krel_DunewickProperties::Instance(), nullptr);
    }
    // The loop left its last bad text on disk. Deleting it separates the case of no file from the
    // case of an unreadable one; both end in null.
    std::filesystem::remove(dir / "Krel_DunewickProperties.json");
    EXPECT_EQ(Krel_DunewickProperties::Instance(), nullptr) << "a missing asset yields none";
}

// The smallest catalog the tests need. Each upgrade table has two entries, so level 0 means the
// base figure, level 1 the first entry and level 2 the second. Fields left out on purpose, such as
// bikeIndex, show what the loader fills in by itself.
constexpr const char* oneBike = R"({"bikes": [{
    "bikeName": "Test", "baseCost": 0, "baseSpeed": 100, "baseAcceleration": 40,
    "upgradeCosts": [10, 20], "upgradeSpeeds": [110, 120], "upgradeAccelerations": [45, 50],
    "powerBase": 10, "handlingBase": 10, "brakingBase": 10,
    "maxSpeedForUI": 300, "maxAccelerationForUI": 100,
    "engine": {"GearRatio": [0, 0, 8, 6]}
}]})";

// Covers both halves of an entry, the bike record and the engine settings, and then the upgrade
// lookup. The index 0, the increment 5 and the 12000 rpm are absent from the text, so the loader
// or the types' defaults supply them.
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
    // Nothing has been bought yet, so this is baseSpeed. The same object answers 120 two lines on
    // without being loaded again, because the level is looked up in the preferences at the time of
    // the call.
    EXPECT_EQ(b.GetCurrentSpeed(), 100);
    // Level 2 selects the second entry of each table: speed goes from 100 to 120 and acceleration
    // from 40 to 50.
    PrefsManager::SetBikesCurrentUpgradeLevel(0, 2);
    EXPECT_EQ(b.GetCurrentSpeed(), 120);
    EXPECT_EQ(b.GetCurrentAcceleration(), 50);
    PrefsManager::SetBikesCurrentUpgradeLevel(0, 9);
    EXPECT_EQ(b.GetCurrentSpeed(), 120) << "past the table: its last figure, not a read past it";
}

// An empty catalog is refused as well as a faulty bike. The error gives the path down to the
// field, with the bike's position in the list, so an author can find the entry. A bikeIndex may be
// left out, but a stated one has to agree with the position: 3 on the first bike is an error. Two
// gear ratios are too few, while the three in the rows after that are accepted and let the later
// checks be reached.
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
        {R"({"bikes": [{"bikeName": "X", "baseCost": 0, "baseSpeed": 1, "baseAcceleration": 1,
            "upgradeCosts": [], "upgradeSpeeds": [], "upgradeAccelerations": [],
            "powerBase": 1, "handlingBase": 1, "brakingBase": 1, "maxSpeedForUI": 1,
            "maxAccelerationForUI": 1, "engine": {"GearRatio": [0, 0, 5]},
            "look": {"paint": [1, 0, 0, 1], "style": "chopper"}}]})",
         "bikes[0].look.style"},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since all rows run through the same lines of the
        // loop.
        SCOPED_TRACE(c.mentions);
        Write("bikes", c.text);
        std::vector<content::BikeEntry> bikes;
        std::string error;
        EXPECT_FALSE(content::BikeCatalog::Load("bikes", bikes, error));
        EXPECT_NE(error.find("bikes.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// ---- the shipped assets ----

TEST(ShippedTuning, EveryAssetLoadsWithoutAnError) {
    engine::Harness h;  // the build's own resources folder
    std::string error;
    content::TrafficTable traffic;
    EXPECT_TRUE(content::TrafficVehicles::Load("traffic", traffic, error)) << error;
    // Pins the size of the shipped table: adding or removing a vehicle means changing this count
    // too.
    EXPECT_EQ(traffic.vehicles.size(), 5u);
    content::SoundLevels sounds;
    EXPECT_TRUE(content::SoundLevels::Load("sounds", sounds, error)) << error;
    EndlessTimings endless;
    EXPECT_TRUE(EndlessTimings::Load("endless", endless, error)) << error;
}

// ---- the traffic table ----

constexpr const char* oneVehicle = R"({
  "vehicles": [{"name": "Van", "size": [2, 2.2, 5.2], "maximumSpeed": 11, "wheelRadius": 0.36,
                "frequence": 3, "color": [0.9, 0.9, 0.88, 1]}],
  "initialTraffic": {"count": 4, "minDistance": 30, "maxDistance": 60}
})";

// Reads back every field of the oneVehicle text. The comparisons are exact, which works because
// the expected values are float literals of the same decimals that stand in the JSON.
TEST_F(TuningAssets, TheTrafficTableReadsVehiclesAndTheInitialScatter) {
    Write("traffic", oneVehicle);
    content::TrafficTable table;
    std::string error;
    ASSERT_TRUE(content::TrafficVehicles::Load("traffic", table, error)) << error;
    ASSERT_EQ(table.vehicles.size(), 1u);
    // A reference into the table, valid as long as its vehicle list is not changed.
    const content::VehicleShape& van = table.vehicles[0];
    EXPECT_EQ(van.name, "Van");
    EXPECT_EQ(van.size, glm::vec3(2.0f, 2.2f, 5.2f));
    EXPECT_EQ(van.maximumSpeed, 11.0f);
    EXPECT_EQ(van.wheelRadius, 0.36f);
    EXPECT_EQ(van.frequence, 3);
    EXPECT_EQ(van.color, glm::vec4(0.9f, 0.9f, 0.88f, 1.0f));
    EXPECT_EQ(table.initialTraffic.count, 4);
    EXPECT_EQ(table.initialTraffic.minDistance, 30.0f);
    EXPECT_EQ(table.initialTraffic.maxDistance, 60.0f);
}

// Each row breaks one thing in an otherwise good table, so the error can have a single cause. The
// first row moves the vehicles under another key and leaves an empty list behind. Others go out of
// range, such as a colour part of 1.88 or a maxDistance of 20 below the minDistance of 30. Where a
// row expects \"missing\", an absent field must be told apart from a bad value.
TEST_F(TuningAssets, ABadTrafficTableNamesFileAndField) {
    // one field of the good table replaced by `from` -> `to`
    const struct {
        const char* from;
        const char* to;
        const char* mentions;
    } cases[] = {
        {R"("vehicles": [{)", R"("vehicles": [], "x": [{)", "vehicles"},
        {R"("name": "Van")", R"("name": "")", "vehicles[0].name"},
        {R"("name": "Van", )", "", "vehicles[0].name: missing"},
        {R"("size": [2, 2.2, 5.2])", R"("size": [2, 2.2])", "vehicles[0].size"},
        {R"("size": [2, 2.2, 5.2])", R"("size": [2, 0, 5.2])", "vehicles[0].size"},
        {R"("maximumSpeed": 11)", R"("maximumSpeed": "fast")", "vehicles[0].maximumSpeed"},
        {R"("maximumSpeed": 11)", R"("maximumSpeed": -1)", "vehicles[0].maximumSpeed"},
        {R"("wheelRadius": 0.36)", R"("wheelRadius": 0)", "vehicles[0].wheelRadius"},
        {R"("frequence": 3)", R"("frequence": 2.5)", "vehicles[0].frequence"},
        {R"("frequence": 3)", R"("frequence": -3)", "vehicles[0].frequence"},
        {R"("color": [0.9, 0.9, 0.88, 1])", R"("color": [0.9, 0.9, 1.88, 1])",
         "vehicles[0].color[2]"},
        {R"("count": 4)", R"("count": -1)", "initialTraffic.count"},
        {R"("minDistance": 30)", R"("minDistance": -30)", "initialTraffic.minDistance"},
        {R"("maxDistance": 60)", R"("maxDistance": 20)", "initialTraffic.maxDistance"},
        {R"("initialTraffic")", R"("initial")", "initialTraffic"},
        {R"(})", R"()", "traffic.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mentions);
        // Starts again from the good text for every row, because the replacement below edits this
        // copy in place.
        std::string text = oneVehicle;
        // The search runs from the end for the sake of the last row, which removes a closing
        // brace: the final one belongs to the whole document, so the JSON is cut short. A search
        // from the front would hit the brace that closes the van.
        const size_t at = text.rfind(c.from);
        // Stops the test when a row's text no longer occurs in oneVehicle, for instance after the
        // table was reformatted. Otherwise replace would be handed npos and throw.
        ASSERT_NE(at, std::string::npos);
        Write("traffic", text.replace(at, std::string(c.from).size(), c.to));
        content::TrafficTable table;
        std::string error;
        EXPECT_FALSE(content::TrafficVehicles::Load("traffic", table, error));
        EXPECT_NE(error.find("traffic.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// ---- the sound levels ----

constexpr const char* kEngineLoop =
    R"("headroom": 0.8, "engineLoop": {"rpm": 8000, "rpmPerOctave": 3000, "minPitch": 0.6, "maxPitch": 1.8})";

// Builds a whole sound asset in which the caller can swap two parts: the Music entry and
// everything after the sources. Both are pasted in as raw text, so an argument may also carry
// additional keys or leave some out. The remaining sources share one plain entry. With no
// arguments the result is a valid asset.
std::string Levels(
    const std::string& music = R"({"volume": 0.4, "loop": true})",
    const std::string& tail = std::string(R"("engineMixVolume": 0.5, "soundtrackVolume": 0.3, )") +
                              kEngineLoop) {
    const std::string plain = R"({"volume": 0.6, "loop": false})";
    return R"({"sources": {"Music": )" + music + R"(, "Effects": )" + plain + R"(, "Bike": )" +
           plain + R"(, "CamFlash": )" + plain + R"(, "Ticking": )" + plain + R"(, "Horn": )" +
           plain + R"(, "Scrape": )" + plain + "}, " + tail + "}";
}

// Music has its own figures and the other sources share 0.6 without looping, so a loader that
// mixed Music up with another source would show.
TEST_F(TuningAssets, TheSoundLevelsReadEverySource) {
    Write("sounds", Levels());
    content::SoundLevels levels;
    std::string error;
    ASSERT_TRUE(content::SoundLevels::Load("sounds", levels, error)) << error;
    EXPECT_EQ(levels.music.volume, 0.4f);
    EXPECT_TRUE(levels.music.loop);
    for (const auto* s : {&levels.effects, &levels.bike, &levels.camFlash, &levels.ticking,
                          &levels.horn, &levels.scrape}) {
        EXPECT_EQ(s->volume, 0.6f);
        EXPECT_FALSE(s->loop);
    }
    EXPECT_EQ(levels.engineMixVolume, 0.5f);
    EXPECT_EQ(levels.soundtrackVolume, 0.3f);
    EXPECT_EQ(levels.engineLoop.rpm, 8000.0f);
    EXPECT_EQ(levels.engineLoop.rpmPerOctave, 3000.0f);
    EXPECT_EQ(levels.headroom, 0.8f);
    EXPECT_EQ(levels.engineLoop.minPitch, 0.6f);
    EXPECT_EQ(levels.engineLoop.maxPitch, 1.8f);
}

// The text is a std::string here, not a pointer as in the tables above, because Levels returns a
// temporary that the row has to own. Volumes of 1.2 and -0.1 fall outside the accepted range, and
// a maxPitch of 1.2 below a minPitch of 1.5 is refused. The row with \"Effect\" closes the Music
// object early and adds a source of an unknown name, which must be reported, not skipped. Several
// rows leave out headroom as well, yet the error still has to mention the field the row is about.
TEST_F(TuningAssets, BadSoundLevelsNameFileAndField) {
    const struct {
        std::string text;
        const char* mentions;
    } cases[] = {
        {Levels(R"({"volume": 1.2, "loop": true})"), "sources.Music.volume"},
        {Levels(R"({"volume": -0.1, "loop": true})"), "sources.Music.volume"},
        {Levels(R"({"volume": 0.4})"), "sources.Music.loop"},
        {Levels(R"({"volume": 0.4, "loop": "yes"})"), "sources.Music.loop"},
        {Levels(R"({"volume": 0.4, "loop": true}, "Effect": {})"), "sources.Effect"},
        {Levels(R"({"volume": 0.4, "loop": true})", R"("soundtrackVolume": 0.3)"),
         "engineMixVolume"},
        {Levels(R"({"volume": 0.4, "loop": true})",
                std::string(R"("engineMixVolume": 2, "soundtrackVolume": 0.3, )") + kEngineLoop),
         "engineMixVolume"},
        {Levels(R"({"volume": 0.4, "loop": true})",
                R"("engineMixVolume": 0.5, "soundtrackVolume": 0.3)"),
         "engineLoop"},
        {Levels(R"({"volume": 0.4, "loop": true})",
                R"("engineMixVolume": 0.5, "soundtrackVolume": 0.3,
                   "engineLoop": {"rpm": 0, "rpmPerOctave": 4000, "minPitch": 0.5, "maxPitch": 2})"),
         "engineLoop.rpm"},
        {Levels(R"({"volume": 0.4, "loop": true})",
                R"("engineMixVolume": 0.5, "soundtrackVolume": 0.3,
                   "engineLoop": {"rpm": 9000, "minPitch": 0.5, "maxPitch": 2})"),
         "engineLoop.rpmPerOctave"},
        {Levels(R"({"volume": 0.4, "loop": true})",
                R"("engineMixVolume": 0.5, "soundtrackVolume": 0.3,
                   "engineLoop": {"rpm": 7000, "rpmPerOctave": 4000, "minPitch": 1.5, "maxPitch": 1.2})"),
         "engineLoop.maxPitch"},
        {Levels(R"({"volume": 0.4, "loop": true})",
                R"("engineMixVolume": 0.5, "soundtrackVolume": 0.3,
                   "engineLoop": {"rpm": 7000, "rpmPerOctave": 4000, "minPitch": 0.1, "maxPitch": 2})"),
         "engineLoop.minPitch"},
        {Levels(R"({"volume": 0.4, "loop": true})",
                R"("engineMixVolume": 0.5, "soundtrackVolume": 0.3, "headroom": 0,
                   "engineLoop": {"rpm": 7000, "rpmPerOctave": 4000, "minPitch": 0.5, "maxPitch": 2})"),
         "headroom"},
        {"[]", "sounds.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mentions);
        Write("sounds", c.text);
        content::SoundLevels levels;
        std::string error;
        EXPECT_FALSE(content::SoundLevels::Load("sounds", levels, error));
        EXPECT_NE(error.find("sounds.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// ---- the endless mode's timings ----

TEST_F(TuningAssets, TheEndlessTimingsReadEveryField) {
    Write("endless", R"({"reviveOfferSeconds": 5, "reviveResumeDelayMs": 1000,
                         "countUpStartDelay": 1.5, "countUpLineDelay": 0.5})");
    EndlessTimings t;
    std::string error;
    ASSERT_TRUE(EndlessTimings::Load("endless", t, error)) << error;
    EXPECT_EQ(t.reviveOfferSeconds, 5);
    EXPECT_EQ(t.reviveResumeDelayMs, 1000);
    EXPECT_EQ(t.countUpStartDelay, 1.5f);
    EXPECT_EQ(t.countUpLineDelay, 0.5f);
}

// An offer of 0 seconds is refused, as is one of 9.5, since the field takes whole seconds. Delays
// may not be negative, an absent field is reported as missing, and text cut off after the first
// field is reported against the file.
TEST_F(TuningAssets, BadEndlessTimingsNameFileAndField) {
    // The valid end shared by the rows whose fault lies in the first two fields. It begins with a
    // comma and closes the object, so each row must leave its own text open.
    const std::string tail = R"(, "countUpStartDelay": 2, "countUpLineDelay": 1})";
    const struct {
        std::string text;
        const char* mentions;
    } cases[] = {
        {R"({"reviveOfferSeconds": 0, "reviveResumeDelayMs": 2500)" + tail, "reviveOfferSeconds"},
        {R"({"reviveOfferSeconds": 9.5, "reviveResumeDelayMs": 2500)" + tail, "reviveOfferSeconds"},
        {R"({"reviveOfferSeconds": 10, "reviveResumeDelayMs": -1)" + tail, "reviveResumeDelayMs"},
        {R"({"reviveOfferSeconds": 10)" + tail, "reviveResumeDelayMs: missing"},
        {R"({"reviveOfferSeconds": 10, "reviveResumeDelayMs": 2500, "countUpStartDelay": -2,
             "countUpLineDelay": 1})",
         "countUpStartDelay"},
        {R"({"reviveOfferSeconds": 10, "reviveResumeDelayMs": 2500, "countUpStartDelay": 2,
             "countUpLineDelay": "soon"})",
         "countUpLineDelay"},
        {R"({"reviveOfferSeconds": 10,)", "endless.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mentions);
        Write("endless", c.text);
        EndlessTimings t;
        std::string error;
        EXPECT_FALSE(EndlessTimings::Load("endless", t, error));
        EXPECT_NE(error.find("endless.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// ---- the endless mode's reward rates ----

TEST_F(TuningAssets, EndlessRewardsPayEachTallyAtItsRateRoundedDown) {
    Write("endlessRewards", R"({"coinsPerKilometre": 50, "coinsPerHighSpeedSecond": 0.5,
                                "coinsPerOncomingSecond": 2, "coinsPerNearMiss": 7})");
    EndlessRewards rates;
    std::string error;
    ASSERT_TRUE(EndlessRewards::Load("endlessRewards", rates, error)) << error;
    // In the last row a negative distance and a NaN time pay 0, while the huge oncoming time is
    // held at 1,000,000 coins. Converting such floats straight to int would be undefined
    // behaviour. Tallies a row does not name keep their defaults and pay nothing.
    const struct {
        const char* run;
        EndlessTallies tallies;
        int distance, speeding, oncoming, nearMisses;
    } cases[] = {
        {"nothing ridden", {}, 0, 0, 0, 0},
        {"2 km, ten near misses",
         {.distanceKm = 2.0f,
          .highSpeedSeconds = 41.9f,
          .oncomingSeconds = 10.3f,
          .nearMisses = 10},
         100,
         20,
         20,
         70},
        {"a bad tally pays nothing",
         {.distanceKm = -3, .highSpeedSeconds = std::nanf(""), .oncomingSeconds = 1e30f},
         0,
         0,
         1'000'000,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        // Pay is a pure lookup as far as this loop is concerned: the same rates serve all rows,
        // and no row's tallies may carry over into the next.
        const RewardLines pay = rates.Pay(c.tallies);
        EXPECT_EQ(pay.distanceReward, c.distance);
        EXPECT_EQ(pay.speedingReward, c.speeding);
        EXPECT_EQ(pay.retrogradeReward, c.oncoming);
        EXPECT_EQ(pay.overtakeReward, c.nearMisses);
        // The total must equal the lines as paid, so the sum shown to the player agrees with the
        // figures above it.
        EXPECT_EQ(pay.Total(), c.distance + c.speeding + c.oncoming + c.nearMisses);
    }
}

// A rate may not be negative, may not be text and may not be left out. There is no silent default
// for an absent rate, unlike the record at the top that fills its gaps.
TEST_F(TuningAssets, BadEndlessRewardsNameFileAndField) {
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {R"({"coinsPerKilometre": -1, "coinsPerHighSpeedSecond": 1, "coinsPerOncomingSecond": 1,
             "coinsPerNearMiss": 1})",
         "coinsPerKilometre"},
        {R"({"coinsPerKilometre": 40, "coinsPerOncomingSecond": 1, "coinsPerNearMiss": 1})",
         "coinsPerHighSpeedSecond: missing"},
        {R"({"coinsPerKilometre": 40, "coinsPerHighSpeedSecond": 1, "coinsPerOncomingSecond": 1,
             "coinsPerNearMiss": "lots"})",
         "coinsPerNearMiss"},
        {R"({"coinsPerKilometre": 40,)", "endlessRewards.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mentions);
        Write("endlessRewards", c.text);
        EndlessRewards r;
        std::string error;
        EXPECT_FALSE(EndlessRewards::Load("endlessRewards", r, error));
        EXPECT_NE(error.find("endlessRewards.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// The shipped rates: an ordinary run (2 km, ten near misses, 40 s fast, a little oncoming) pays
// 150 to 250 coins, and ten good runs (3.5 km, twenty near misses, 80 s fast, 30 s oncoming)
// about buy the first bike.
TEST(ShippedTuning, EndlessRunsPayAboutWhatTheGarageAsks) {
    engine::Harness h;
    EndlessRewards rates;
    std::string error;
    ASSERT_TRUE(EndlessRewards::Load("endlessRewards", rates, error)) << error;
    // Total is used here, so rates may be shifted between the four kinds of reward without failing
    // the test, as long as the sum stays in its range.
    const int ordinary =
        rates
            .Pay({.distanceKm = 2, .highSpeedSeconds = 40, .oncomingSeconds = 10, .nearMisses = 10})
            .Total();
    EXPECT_GE(ordinary, 150);
    EXPECT_LE(ordinary, 250);
    const int good = rates
                         .Pay({.distanceKm = 3.5f,
                               .highSpeedSeconds = 80,
                               .oncomingSeconds = 30,
                               .nearMisses = 20})
                         .Total();
    // Ten runs have to land between 3200 and 4800 coins, so one good run may pay from 320 to 480.
    EXPECT_NEAR(10 * good, 4000, 800);
}

// ---- the career levels ----

TEST_F(TuningAssets, TheCareerLevelsReadBothKindsAndTheirDefaults) {
    Write("careerLevels", R"({"levels": [
        {"careerLevelType": "distance", "distance": 2500, "distanceReward": 90},
        {"careerLevelType": "checkpoints", "distance": 4000, "levelStartingTime": 30,
         "numOfCheckpoints": 4, "checkpointAdditionalTime": 10, "speedingReward": 5,
         "retrogradeReward": 6, "overtakeReward": 7, "distanceReward": 8}]})");
    std::vector<CareerLevel> levels;
    std::string error;
    ASSERT_TRUE(CareerLevelCatalog::Load("careerLevels", levels, error)) << error;
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].careerLevelType, CareerLevelType::distance);
    // The text gives no starting time for this level, so 35 is the default.
    EXPECT_EQ(levels[0].levelStartingTime, 35.0f);
    EXPECT_EQ(levels[0].TotalReward(), 90);
    EXPECT_EQ(levels[1].careerLevelType, CareerLevelType::checkpoints);
    EXPECT_EQ(levels[1].numOfCheckpoints, 4);
    EXPECT_EQ(levels[1].checkpointAdditionalTime, 10);
    // The total is the sum of the four rewards: 5 + 6 + 7 + 8 = 26. In the level before, the three
    // absent rewards count as 0 and leave 90.
    EXPECT_EQ(levels[1].TotalReward(), 26);
}

// The bad level stands second, behind a good one, so the index in the error must be 1 and cannot
// be a constant 0. A level of the checkpoints kind has to state how many it has, while a distance
// level may leave that out.
TEST_F(TuningAssets, ABadCareerLevelNamesFileAndField) {
    const std::string good = R"({"careerLevelType": "distance", "distance": 500})";
    const struct {
        const char* what;
        std::string second;  // the second level; the first is good
        const char* mentions;
    } cases[] = {
        {"no distance", R"({"careerLevelType": "distance"})", "levels[1].distance: missing"},
        {"a distance of 0", R"({"careerLevelType": "distance", "distance": 0})",
         "levels[1].distance: must be above 0"},
        {"a negative distance", R"({"careerLevelType": "distance", "distance": -20})",
         "levels[1].distance"},
        {"no time", R"({"careerLevelType": "distance", "distance": 9, "levelStartingTime": 0})",
         "levels[1].levelStartingTime"},
        {"an unknown kind", R"({"careerLevelType": "laps", "distance": 900})",
         "levels[1].careerLevelType"},
        {"checkpoints without any", R"({"careerLevelType": "checkpoints", "distance": 900})",
         "levels[1].numOfCheckpoints"},
        {"a negative bonus",
         R"({"careerLevelType": "checkpoints", "distance": 900, "numOfCheckpoints": 3,
             "checkpointAdditionalTime": -4})",
         "levels[1].checkpointAdditionalTime"},
        {"a negative reward",
         R"({"careerLevelType": "distance", "distance": 9, "overtakeReward": -1})",
         "levels[1].overtakeReward"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("careerLevels", R"({"levels": [)" + good + ", " + c.second + "]}");
        // Starts with one entry so the check at the end of the loop means something: a Load that
        // added the good first level before failing on the second would leave two.
        std::vector<CareerLevel> levels{CareerLevel{}};
        std::string error;
        EXPECT_FALSE(CareerLevelCatalog::Load("careerLevels", levels, error));
        EXPECT_NE(error.find("careerLevels.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(levels.size(), 1u) << "a bad asset leaves the list as it was";
    }
    Write("careerLevels", R"({"levels": []})");
    std::string error;
    std::vector<CareerLevel> levels;
    EXPECT_FALSE(CareerLevelCatalog::Load("careerLevels", levels, error));
    EXPECT_NE(error.find("lists no levels"), std::string::npos) << error;
    // Levels has no error argument, so a refused asset reaches its callers as an empty list. They
    // have to cope with that before they index into it.
    EXPECT_TRUE(CareerLevelCatalog::Levels().empty()) << "the game then has no career";
}

// Guards the shape of the shipped career and not its exact numbers. Neighbouring levels are
// compared, so one level that is out of step fails with its index in the trace.
TEST(CareerLevelsAsset, TheShippedCareerMixesBothKindsAndGrowsInLengthTimeAndReward) {
    engine::Harness h;
    std::vector<CareerLevel> levels;
    std::string error;
    ASSERT_TRUE(CareerLevelCatalog::Load(CareerLevelCatalog::assetName, levels, error)) << error;
    ASSERT_GE(levels.size(), 30u);
    // the whole time a level gives: its budget and every checkpoint bonus but the last one's
    const auto budget = [](const CareerLevel& l) {
        // A level with 30 s to start with, four checkpoints and 10 s for each gives 30 + 3 * 10 =
        // 60 s. Distance levels have their starting time alone.
        const int bonuses = l.careerLevelType == CareerLevelType::checkpoints
                                ? (l.numOfCheckpoints - 1) * l.checkpointAdditionalTime
                                : 0;
        return l.levelStartingTime + static_cast<float>(bonuses);
    };
    int checkpointLevels = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        if (levels[i].careerLevelType == CareerLevelType::checkpoints) ++checkpointLevels;
        // The first level has no predecessor to be compared with. The count above comes before
        // this line so that it is still included.
        if (i == 0) continue;
        EXPECT_GT(levels[i].distance, levels[i - 1].distance);
        EXPECT_GT(levels[i].TotalReward(), levels[i - 1].TotalReward());
        EXPECT_GE(budget(levels[i]), budget(levels[i - 1]) - 1) << "a second of slack per level";
    }
    EXPECT_GE(checkpointLevels, 8);
    // The subtraction is unsigned, but the count cannot exceed the number of levels, so it does
    // not wrap round.
    EXPECT_GE(static_cast<size_t>(levels.size()) - checkpointLevels, 8u);
    // the pace a level asks for rises: the first is easy, the twentieth is not
    const auto pace = [&](size_t i) { return levels[i].distance / budget(levels[i]); };
    EXPECT_LT(pace(0), 14.0f);
    // Index 19 is the twentieth level. It exists because the test has already stopped if there are
    // fewer than 30.
    EXPECT_GT(pace(19), pace(0) * 1.5f);
}

}  // namespace
}  // namespace game
