/*
 * Checks how JSON resources are found, parsed and read through typed nodes. A load gives a
 * document whose nodes lead to fields by name and index, and a failed read does not throw: it
 * returns a fallback and records an error in the document, worded with the file and the path of
 * the field. The fixture points the resource directory at a temporary folder, and the tests write
 * their files there before loading them. The last two tests cover how the directory itself is
 * chosen, from an override, the environment, the build's default or an installed layout.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "engine/core/Statics.h"
#include "engine/storage/Resources.h"

using engine::DataDocument;
using engine::DataNode;
using engine::Resources;
namespace fs = std::filesystem;

namespace {

// A private folder named "resources", so messages read as they do for the game's own assets.
class ResourcesDir : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("lanesplit-res-" + std::to_string(::getpid()));
        dir = root / "resources";
        // An output stream does not create folders, so levels must exist before a test writes into
        // it.
        fs::create_directories(dir / "levels");
        Resources::SetDirectory(dir);
    }
    void TearDown() override {
        // Drops the directory override, which would otherwise point later tests at the folder
        // removed next.
        engine::Statics::ResetAll();
        fs::remove_all(root);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and a
    // Load on the next line sees all of it. The name is relative to dir and keeps its extension.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(dir / file) << text;
    }

    fs::path root;
    fs::path dir;
};

}  // namespace

TEST_F(ResourcesDir, ReadsTypedFieldsByName) {
    Write("bikes.json", R"({
        // authored assets may carry comments
        "bikes": [
            {"name": "Scout", "topSpeed": 38.5, "gears": 5, "gearRatios": [2.8, 1.9, 1.4],
             "tint": [1, 0.5, 0, 1], "starter": true}
        ]
    })");
    Write("levels/career.json", R"({"levels": [{"distance": 1200}]})");

    DataDocument doc = Resources::Load("bikes");
    DataNode bike = doc.Root()["bikes"][0];
    DataDocument moved = std::move(doc);  // nodes stay valid when the document moves
    EXPECT_EQ(moved.Root()["bikes"].Size(), 1u);
    EXPECT_EQ(bike["name"].AsString(), "Scout");
    // The array holds one bike, so index 1 is just past the end and -1 is before the start. Both
    // give a node that does not exist, and asking Exists records no error, as the Ok check further
    // down confirms.
    EXPECT_FALSE(moved.Root()["bikes"][size_t{1}].Exists());
    EXPECT_FALSE(moved.Root()["bikes"][-1].Exists());
    EXPECT_EQ(bike["topSpeed"].AsFloat(), 38.5f);
    EXPECT_EQ(bike["gears"].AsInt(), 5);
    EXPECT_EQ(bike["gearRatios"].AsFloats(), (std::vector<float>{2.8f, 1.9f, 1.4f}));
    EXPECT_EQ(bike["tint"].AsVec4(), glm::vec4(1, 0.5f, 0, 1));
    EXPECT_TRUE(bike["starter"].AsBool());
    EXPECT_EQ(bike["wheelieBoost"].AsFloat(1.25f), 1.25f);          // optional and absent
    EXPECT_EQ(bike["wheelieBoost"].AsFloatIn(0, 1, 1.25f), 1.25f);  // the fallback is not bounded
    EXPECT_EQ(bike["gears"].AsIntIn(1, 5), 5);                      // the bounds are inclusive
    // The six are name, topSpeed, gears, gearRatios, tint and starter; asking for the absent
    // wheelieBoost has not added a seventh.
    EXPECT_EQ(bike.MemberNames().size(), 6u);
    EXPECT_TRUE(moved.Ok()) << moved.Error();

    // The extension may be given or left out: this load spells it, while the load of bikes and the
    // Exists calls below do not.
    DataDocument levels = Resources::Load("levels/career.json");
    EXPECT_EQ(levels.Root()["levels"][0]["distance"].AsInt(), 1200);
    EXPECT_TRUE(levels.Ok()) << levels.Error();
    EXPECT_TRUE(Resources::Exists("levels/career"));
    EXPECT_FALSE(Resources::Exists("levels/endless"));
}

TEST_F(ResourcesDir, MalformedFieldsNameTheFileAndThePath) {
    // The first two bikes are empty so that the faulty one sits at index 2, which shows that a
    // path carries the real index. The empty ones also serve the case of a missing required field.
    Write("bikes.json", R"({"bikes": [{}, {}, {"gearRatios": [2.8, "fast"], "gears": 4.5,
        "topSpeed": "38", "tint": [1, 1], "rpm": 3000000000, "name": 7, "torque": 1e300,
        "fog": -1, "lean": 45.5, "laps": 12}], "count": 3})");
    // One faulty access and the whole error it must leave. The read gets a copy of the root node,
    // so the error has to find its way from the copy back to the document.
    struct Case {
        const char* name;
        std::function<void(DataNode)> read;
        const char* message;
    };
    // An access can go wrong before its last step, and the path then stops at the value that was
    // at fault: count[0] is reported as count, because count is the number that cannot be indexed.
    // A missing element is different, since bikes[5].gears is reported with its full path.
    const Case cases[] = {
        {"a string where a number belongs",
         [](DataNode r) { r["bikes"][2]["gearRatios"][1].AsFloat(); },
         "resources/bikes.json: bikes[2].gearRatios[1]: expected a number, found a string"},
        {"a missing required field", [](DataNode r) { r["bikes"][0]["topSpeed"].AsFloat(); },
         "resources/bikes.json: bikes[0].topSpeed: missing"},
        {"past the end of an array", [](DataNode r) { r["bikes"][5]["gears"].AsInt(); },
         "resources/bikes.json: bikes[5].gears: missing"},
        {"a fraction where an integer belongs", [](DataNode r) { r["bikes"][2]["gears"].AsInt(); },
         "resources/bikes.json: bikes[2].gears: expected a whole number, found 4.5"},
        {"an integer beyond range", [](DataNode r) { r["bikes"][2]["rpm"].AsInt(); },
         "resources/bikes.json: bikes[2].rpm: 3000000000 is out of range for an integer"},
        {"an optional field of the wrong type",
         [](DataNode r) { r["bikes"][2]["topSpeed"].AsFloat(30.0f); },
         "resources/bikes.json: bikes[2].topSpeed: expected a number, found a string"},
        {"a vector of the wrong size", [](DataNode r) { r["bikes"][2]["tint"].AsVec4(); },
         "resources/bikes.json: bikes[2].tint: expected an array of 4 numbers, found an array"},
        {"indexing a number", [](DataNode r) { r["count"][0].AsInt(); },
         "resources/bikes.json: count: expected an array, found a number"},
        {"a member of an array", [](DataNode r) { r["bikes"]["first"].AsInt(); },
         "resources/bikes.json: bikes: expected an object, found an array"},
        {"a number beyond a float", [](DataNode r) { r["bikes"][2]["torque"].AsFloat(); },
         "resources/bikes.json: bikes[2].torque: 1e+300 is out of range for a number"},
        {"a number below its bound", [](DataNode r) { r["bikes"][2]["fog"].AsFloatIn(0, 500); },
         "resources/bikes.json: bikes[2].fog: must be 0 to 500, found -1"},
        {"a number above its bound, read optionally",
         [](DataNode r) { r["bikes"][2]["lean"].AsFloatIn(0, 40, 10); },
         "resources/bikes.json: bikes[2].lean: must be 0 to 40, found 45.5"},
        {"an integer above its bound", [](DataNode r) { r["bikes"][2]["laps"].AsIntIn(1, 10); },
         "resources/bikes.json: bikes[2].laps: must be 1 to 10, found 12"},
        {"a bounded read of a float beyond range, named once",
         [](DataNode r) { r["bikes"][2]["torque"].AsFloatIn(0, 100); },
         "resources/bikes.json: bikes[2].torque: 1e+300 is out of range for a number"},
        {"a list of numbers that is not a list",
         [](DataNode r) { r["bikes"][2]["name"].AsFloats(); },
         "resources/bikes.json: bikes[2].name: expected an array, found a number"},
    };
    for (const Case& c : cases) {
        // Loaded afresh for each case, because errors stay with their document and those of an
        // earlier case would spoil the count.
        DataDocument doc = Resources::Load("bikes");
        c.read(doc.Root());
        EXPECT_FALSE(doc.Ok()) << c.name;
        EXPECT_EQ(doc.Error(), c.message) << c.name;
        // One bad read leaves one error. The bounded read of 1e300 could fail twice, as too large
        // for a float and as above 100, but only the first is reported.
        EXPECT_EQ(doc.Errors().size(), 1u) << c.name;
    }
}

TEST_F(ResourcesDir, FilesThatCannotBeParsedOrFoundAreErrorValues) {
    // The comma after the 2 promises another value, so the closing brace, the third character of
    // the third line, is where parsing stops.
    Write("broken.json", "{\n  \"bikes\": [1, 2,\n  }\n");
    DataDocument broken = Resources::Load("broken");
    EXPECT_FALSE(broken.Ok());
    // A search from the back limited to position 0 matches only at the start, so this is a prefix
    // test. The rest of the message is the parser's own wording and is left open.
    EXPECT_EQ(broken.Error().rfind("resources/broken.json: not valid JSON: line 3, column 3", 0),
              0u)
        << broken.Error();
    // Reads through a failed document give fallbacks and pile up no further errors.
    EXPECT_EQ(broken.Root()["bikes"][0].AsInt(), 0);
    EXPECT_EQ(broken.Errors().size(), 1u);

    // Damage that the parser itself cannot hold: a number beyond a double, nesting that would
    // exhaust the stack of whatever walks it.
    Write("huge.json", "{\"torque\": 1e999}");
    // Column 16 is the last digit of 1e999, counted from 1 at the opening brace.
    EXPECT_EQ(
        Resources::Load("huge").Error(),
        "resources/huge.json: not valid JSON: line 1, column 16: number overflow parsing '1e999'");
    // The brackets balance, so the text is well formed and only its depth of 100000 can be the
    // reason to refuse it.
    Write("deep.json", "{\"bikes\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    EXPECT_EQ(Resources::Load("deep").Error(),
              "resources/deep.json: bikes: is nested deeper than 64 levels");

    DataDocument missing = Resources::Load("weathers");
    // Besides the short name, the message gives the full path that was tried, which tells a wrong
    // directory from a missing file.
    EXPECT_EQ(missing.Error(), "resources/weathers.json: cannot be read (looked for " +
                                   (dir / "weathers.json").string() + ")");

    // A name has to stay inside the resource directory. The last one goes down one folder and up
    // two, so it ends outside even though it does not begin with dots.
    for (const char* name : {"../secrets", "/etc/passwd", "", "levels/../../x"}) {
        DataDocument bad = Resources::Load(name);
        EXPECT_NE(bad.Error().find("not a resource name"), std::string::npos) << name;
    }
}

TEST(Resources, DefaultsToTheBuildsFolderUntilOverridden) {
    engine::Statics::ResetAll();
    ::unsetenv("LANESPLIT_RESOURCES");
    EXPECT_EQ(Resources::Directory(), fs::path(LANESPLIT_RESOURCE_DIR));
    ::setenv("LANESPLIT_RESOURCES", "/opt/lanesplit/resources", 1);
    // The variable takes effect without a reset in between, so the answer given before it was set
    // is not kept.
    EXPECT_EQ(Resources::Directory(), fs::path("/opt/lanesplit/resources"));
    Resources::SetDirectory("/tmp/elsewhere");
    // The variable is still set here, which shows that an explicit directory wins over it.
    EXPECT_EQ(Resources::Directory(), fs::path("/tmp/elsewhere"));
    // The reset clears the explicit directory and the unset clears the variable; the default shows
    // only when both are gone.
    engine::Statics::ResetAll();
    ::unsetenv("LANESPLIT_RESOURCES");
    EXPECT_EQ(Resources::Directory(), fs::path(LANESPLIT_RESOURCE_DIR));
}

TEST_F(ResourcesDir, AnInstalledProgramReadsTheShareFolderBesideItsOwn) {
    // root/usr/bin/lanesplit with root/usr/share/lanesplit, wherever root is
    fs::create_directories(root / "usr/bin");
    fs::create_directories(root / "usr/share/lanesplit");
    // The program file itself is never created here: the answer depends on the share folder, not
    // on the binary being there.
    EXPECT_EQ(Resources::InstalledDirectory(root / "usr/bin/lanesplit"),
              root / "usr/share/lanesplit");
    // the build tree's binary has no share folder beside it, and reads the source tree's
    EXPECT_EQ(Resources::InstalledDirectory(root / "resources/lanesplit"), fs::path());
    // With the folder removed, the same program path gives an empty path, so the folder must exist
    // and not merely have the right name.
    fs::remove_all(root / "usr/share");
    EXPECT_EQ(Resources::InstalledDirectory(root / "usr/bin/lanesplit"), fs::path());
}
