/*
 * Runs the controls command in this process on a settings folder of its own and checks both what
 * it prints and what it leaves on the disk. The file is loaded afresh for each check, so the tests
 * see what the next start would read. Showing the controls or refusing a request must leave the
 * folder absent.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "app/App.h"
#include "app/ControlsCommand.h"
#include "app/SettingsFile.h"

namespace fs = std::filesystem;
using app::App;

namespace {

// `lanesplit controls` on a settings folder of its own.
class ControlsCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lanesplit-controls-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        app::ControlsCommand::Register(application);
    }
    void TearDown() override { fs::remove_all(dir); }
    int Run(std::vector<std::string> words) {
        // Both streams are emptied so a check sees only the last command's text.
        out.str("");
        err.str("");
        words.insert(words.begin(), "controls");
        // The folder follows the test's words, so bind has to stop its list of controls at the
        // option: bind gas I --config-dir DIR binds only I.
        words.push_back("--config-dir");
        words.push_back(dir.string());
        return application.Run(words);
    }
    std::string Gas() { return app::SettingsFile(dir).Load().controls.Describe(0); }

    std::ostringstream out, err;
    App application{out, err};
    fs::path dir;
};

}  // namespace

TEST_F(ControlsCommandTest, ShowsBindsAndResetsWhatTheNextStartReads) {
    ASSERT_EQ(Run({}), 0);
    EXPECT_NE(out.str().find("gas      accelerate   Up arrow, W, right trigger"), std::string::npos)
        << out.str();
    EXPECT_FALSE(fs::exists(dir)) << "showing writes nothing";

    ASSERT_EQ(Run({"bind", "gas", "I", "pad:RightShoulder"}), 0) << err.str();
    EXPECT_EQ(Gas(), "I, right shoulder");
    ASSERT_EQ(Run({"bind", "brake", "i", "Space"}), 0) << err.str();
    EXPECT_NE(out.str().find("(taken from gas)"), std::string::npos) << out.str();
    EXPECT_EQ(Gas(), "right shoulder");

    ASSERT_EQ(Run({"reset", "gas"}), 0) << err.str();
    EXPECT_EQ(Gas(), "Up arrow, W, right trigger");
    EXPECT_EQ(app::SettingsFile(dir).Load().controls.Describe(1), "I, Space")
        << "a reset of one action leaves the others";
    ASSERT_EQ(Run({"reset"}), 0);
    EXPECT_EQ(app::SettingsFile(dir).Load().controls, game::RideControls::Defaults());
}

TEST_F(ControlsCommandTest, RefusesWhatIsNotAnActionOrAControl) {
    struct {
        std::vector<std::string> words;
        std::string says;
    } cases[] = {{{"bind", "jump", "J"}, "'jump' is not an action"},
                 {{"bind", "gas", "Warp"}, "'Warp' is not a control"},
                 {{"bind", "gas"}, "give an action and its controls"},
                 {{"reset", "horn"}, "'horn' is not an action"},
                 {{"swap"}, "unknown word 'swap'"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.words), App::kUsageError) << c.says;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
    EXPECT_FALSE(fs::exists(dir)) << "nothing refused was written";
}
