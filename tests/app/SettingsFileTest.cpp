/*
 * Checks how the game's settings travel between memory and a JSON file. A load starts from the
 * defaults and takes over the fields that are valid; a bad one is reported by its path in the
 * file, in the list of errors and in the log, and the file is then moved aside under another name.
 * Saving writes through a temporary file that is renamed into place. Most tests use a private
 * folder that does not exist until something is written, and the last one checks how the default
 * folder is found from the environment.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/SettingsFile.h"
#include "engine/testing/LogCapture.h"

using app::GameSettings;
using app::SettingsFile;
namespace fs = std::filesystem;

namespace {

// A private configuration folder per test.
class SettingsDir : public ::testing::Test {
  protected:
    // The process id and the test's name together keep parallel runs and neighbouring tests apart.
    // The folder is only removed, not created, so a test begins as on a first start of the game.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("lanesplit-settings-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& text) {
        fs::create_directories(dir);
        std::ofstream(dir / SettingsFile::kFileName) << text;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
};

// Settings that exercise the awkward values: a position left of the origin, a volume of exactly 0
// that must not be taken for a missing one, and fractions that have to survive the trip through
// text.
GameSettings Changed() {
    GameSettings s;
    s.display.width = 1600;
    s.display.height = 900;
    s.display.x = -40;
    s.display.y = 25;
    s.display.fullscreen = true;
    s.display.vsync = false;
    s.display.frameRateCap = 75;
    s.display.resolutionScale = 0.5f;
    s.audio = {.master = 0.8f, .music = 0.25f, .effects = 0.0f};
    // One key and one controller button, so that both sorts of binding pass through the file.
    s.controls.Bind(size_t(game::RideAction::Gas),
                    {engine::InputBinding::OfKey(engine::Key::I),
                     engine::InputBinding::OfButton(engine::ControllerButton::RightShoulder)});
    return s;
}

// The default controls with `action` bound to `controls` instead.
GameSettings Bound(game::RideAction action, std::vector<engine::InputBinding> controls) {
    GameSettings s;
    s.controls.Bind(size_t(action), controls);
    return s;
}

}  // namespace

TEST_F(SettingsDir, WhatIsSavedIsReadBackAndAMissingFileIsTheDefaults) {
    SettingsFile file(dir);
    EXPECT_EQ(file.Load(), GameSettings());
    EXPECT_TRUE(file.Errors().empty());
    EXPECT_FALSE(fs::exists(dir)) << "reading writes nothing";

    std::string error;
    ASSERT_TRUE(file.Save(Changed(), error)) << error;
    EXPECT_FALSE(fs::exists(dir / "settings.json.new")) << "the temporary file was renamed over";
    // A new object has nothing in memory, so what it returns must come from the disk.
    SettingsFile again(dir);
    EXPECT_EQ(again.Load(), Changed());
    EXPECT_TRUE(again.Errors().empty());
    EXPECT_TRUE(again.MovedAsidePath().empty());

    GameSettings centred = Changed();
    // The position is optional: without a value it is written as null, and null must read back as
    // no value and not as 0.
    centred.display.x.reset();
    ASSERT_TRUE(file.Save(centred, error));
    EXPECT_NE(Read(file.Path()).find("\"x\": null"), std::string::npos) << "every field is listed";
    EXPECT_EQ(SettingsFile(dir).Load(), centred);
}

TEST_F(SettingsDir, ABadFieldKeepsItsDefaultNamedWithTheFileAndTheRestStillCounts) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;  // after "<file>: "
        GameSettings expected;
    };
    GameSettings height600;
    height600.display.height = 600;
    GameSettings effects03;
    effects03.audio.effects = 0.3f;
    GameSettings y40;
    y40.display.y = 40;
    // Each row has exactly one fault, often next to a good field that must still count. In the row
    // with W on two actions the brake gets the key and the error falls on gas. In the cut-off row
    // the text is 22 characters long, so the missing value is reported at column 23.
    const Case cases[] = {
        {"wrong type", R"({"display": {"width": "wide", "height": 600}})",
         "display.width: expected a number, found a string", height600},
        {"too wide", R"({"display": {"width": 99999, "height": 600}})",
         "display.width: must be 320 to 16384, not 99999", height600},
        {"slide show",
         R"({"display": {"frameRateCap": 5}})",
         "display.frameRateCap: must be 0 (no cap) or 20 to 1000, not 5",
         {}},
        {"scale up",
         R"({"display": {"resolutionScale": 2}})",
         "display.resolutionScale: must be 0.25 to 1, not 2",
         {}},
        {"negative", R"({"audio": {"music": -0.5, "effects": 0.3}})",
         "audio.music: must be 0 to 1, not -0.5", effects03},
        {"typo",
         R"({"display": {"fulscreen": true}})",
         "display.fulscreen: not a setting (known here: width, height, x, y, fullscreen, vsync, "
         "frameRateCap, resolutionScale), not true",
         {}},
        {"unknown part", R"({"network": {}, "audio": {"effects": 0.3}})",
         "network: not a setting (known here: display, audio, controls), not {}", effects03},
        {"no such control", R"({"controls": {"gas": ["Warp"], "left": ["J"]}})",
         "controls.gas[0]: 'Warp' is not a control: a key (A to Z",
         Bound(game::RideAction::Left, {engine::InputBinding::OfKey(engine::Key::J)})},
        {"no such action",
         R"({"controls": {"jump": ["J"]}})",
         "controls.jump: not an action (known here: gas, brake, left, right, wheelie, view)",
         {}},
        {"not a list",
         R"({"controls": {"gas": "W"}})",
         "controls.gas: expected an array, found a string",
         {}},
        {"one control, two actions", R"({"controls": {"brake": ["W"], "gas": ["W"]}})",
         "controls.gas: a control here is also listed for brake",
         Bound(game::RideAction::Brake, {engine::InputBinding::OfKey(engine::Key::W)})},
        {"x not whole", R"({"display": {"x": 1.5, "y": 40}})",
         "display.x: expected a whole number, found 1.5", y40},
        {"not an object", R"({"display": 3})", "display: expected an object, found a number", {}},
        {"a list", "[1, 2]", "expected an object, found an array", {}},
        {"cut off", R"({"display": {"width": )", "not valid JSON: line 1, column 23", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.text);
        // Must exist before the load, or the warning would pass by unrecorded.
        engine::LogCapture log;
        SettingsFile file(dir);
        EXPECT_EQ(file.Load(), c.expected);
        ASSERT_EQ(file.Errors().size(), 1u);
        const std::string want = file.Path().string() + ": " + c.error;
        // Compares only the beginning, since some messages go on with a list of what is allowed.
        EXPECT_EQ(file.Errors()[0].substr(0, want.size()), want);
        const auto warnings = log.Texts("settings", engine::LogLevel::Warning);
        ASSERT_FALSE(warnings.empty());
        EXPECT_NE(warnings[0].find(c.error), std::string::npos) << "the error reaches the log";
        // Also clears away the file that the load moved aside, so the next row starts with an
        // empty place.
        fs::remove_all(dir);
    }
}

TEST_F(SettingsDir, AFileWithErrorsIsMovedAsideNeverDeleted) {
    const std::string text = R"({"display": {"width": 800, "height": "tall"}})";
    Write(text);
    SettingsFile file(dir);
    GameSettings s = file.Load();
    EXPECT_EQ(s.display.width, 800) << "the good fields still count";
    ASSERT_FALSE(file.MovedAsidePath().empty());
    EXPECT_EQ(Read(file.MovedAsidePath()), text) << "what the player wrote is kept as it was";
    EXPECT_NE(file.MovedAsidePath().filename().string().find("settings.json.bad-"),
              std::string::npos);
    // The move leaves the usual name free for the next save.
    EXPECT_FALSE(fs::exists(file.Path()));

    std::string error;
    ASSERT_TRUE(file.Save(s, error));
    SettingsFile next(dir);
    EXPECT_EQ(next.Load(), s);
    EXPECT_TRUE(next.Errors().empty()) << "the next save wrote a clean file";

    Write(text);  // broken again in the same second: a second free name, the first kept
    SettingsFile third(dir);
    // The load itself moves the file, and it must pick a name that is not taken, or the first copy
    // would be overwritten.
    third.Load();
    EXPECT_NE(third.MovedAsidePath(), file.MovedAsidePath());
    EXPECT_TRUE(fs::exists(file.MovedAsidePath()));
}

TEST(SettingsFileDir, FollowsXdgConfigHomeElseHome) {
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied, because a pointer from getenv may stop being valid once the environment changes.
    // Afterwards the pointer for the configuration folder only tells whether the variable was set
    // at all.
    const std::string config = savedConfig ? savedConfig : "", home = savedHome ? savedHome : "";
    ::setenv("HOME", "/home/rider", 1);
    // A null config means that the variable is unset. The relative path falls back to HOME just as
    // an unset one does, since the XDG rules tell programs to ignore paths that are not absolute.
    struct {
        const char* config;
        fs::path dir;
    } cases[] = {{"/xdg", "/xdg/lanesplit"},
                 {"relative/path", "/home/rider/.config/lanesplit"},
                 {nullptr, "/home/rider/.config/lanesplit"}};
    for (const auto& c : cases) {
        if (c.config)
            ::setenv("XDG_CONFIG_HOME", c.config, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(SettingsFile::DefaultDir(), c.dir) << (c.config ? c.config : "unset");
        EXPECT_EQ(SettingsFile().Path(), c.dir / "settings.json");
    }
    // The environment belongs to the whole process, so later tests would see the last case. Unset
    // and empty are different states, and a variable that was not there is removed again.
    if (savedConfig)
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", home.c_str(), 1);
}
