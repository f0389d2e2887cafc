// Linked programs kept on disk: loaded on the next build, built afresh from a damaged file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/backends/sdl_gl/GlProgramCache.h"
#include "engine/testing/LogCapture.h"
#include "tests/platform/render/GlContext.h"

namespace {

using engine::GlProgramCache;

// The text starts right after the opening parenthesis because GLSL ES wants the version directive
// on the very first line. The fragment stage reads what this stage writes, so the pair also has to
// link.
const std::string kVertex = R"(#version 300 es
out vec4 vColor;
void main() { vColor = vec4(1.0); gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }
)";
const std::string kFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 c;
void main() { c = vColor; }
)";

// Binary mode keeps the bytes as they are; a file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// `s` with the byte at `at` XORed with `bits`.
std::string Changed(std::string s, size_t at, char bits) {
    // An offset past the end leaves the string unchanged, so a caller has to make sure the file is
    // long enough for its damage to happen.
    if (at < s.size()) s.replace(at, 1, 1, char(s.at(at) ^ bits));
    return s;
}
void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // next build looks for them.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class GlProgramCacheTest : public ::testing::Test {
  protected:
    testing_gl::GlContext gl;
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("lanesplit-programs-" + std::to_string(::getpid()));

    void SetUp() override {
        ASSERT_TRUE(gl.Open()) << gl.Error();
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        if (formats == 0) GTEST_SKIP() << "this driver offers no program binaries";
        // Starting without a folder makes the first build of each test a compile.
        std::filesystem::remove_all(dir);
        GlProgramCache::SetDirectory(dir);
    }
    void TearDown() override {
        // The cache's directory is static and outlives the fixture, so it is put back for whatever
        // test runs next.
        GlProgramCache::SetDirectory(GlProgramCache::DefaultDirectory());
        std::filesystem::remove_all(dir);
    }
    // Builds the probe program; the counts' change tells where it came from.
    GlProgramCache::Counts Build(const std::string& fragment = kFragment) {
        // Has to be a copy: the counts run on across builds and tests, and only the difference
        // belongs to this build.
        const GlProgramCache::Counts before = GlProgramCache::GetCounts();
        const GLuint program = GlProgramCache::Build(kVertex, fragment, "render", "probe");
        // Stays 0 when no program came back, so the check below fails in that case too; deleting
        // program 0 is ignored by GL.
        GLint linked = 0;
        if (program) glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_TRUE(linked) << "a usable program whatever the cache held";
        glDeleteProgram(program);
        const GlProgramCache::Counts& after = GlProgramCache::GetCounts();
        return {after.loaded - before.loaded, after.compiled - before.compiled,
                after.refused - before.refused};
    }
    std::filesystem::path File(const std::string& fragment = kFragment) {
        // The name follows from the text of both stages, so an edited fragment gets a file of its
        // own.
        return GlProgramCache::FileFor(GlProgramCache::Key(kVertex, fragment));
    }
};

TEST_F(GlProgramCacheTest, ASecondBuildLoadsWhatTheFirstCompiledAndANewSourceCompilesAgain) {
    GlProgramCache::Counts c = Build();
    EXPECT_EQ(c.compiled, 1);
    ASSERT_TRUE(std::filesystem::exists(File()));
    c = Build();
    EXPECT_EQ(c.loaded, 1);
    EXPECT_EQ(c.compiled, 0);

    // Only a comment is added, so the shader does the same work, yet its text differs and that
    // alone must lead to a new file.
    const std::string edited = kFragment + "// a changed shader\n";
    EXPECT_NE(File(edited), File());
    c = Build(edited);
    EXPECT_EQ(c.compiled, 1) << "a changed source never meets the old binary";
}

TEST_F(GlProgramCacheTest, TheCompilerGoesOnlyAfterACompileAndComesBackForTheNextOne) {
    // The compiler's state is shared by the whole process, so it is cleared here to make the
    // answers below depend on this test's builds alone.
    GlProgramCache::ReleaseCompiler();  // whatever earlier tests compiled
    EXPECT_EQ(Build().compiled, 1);
    EXPECT_TRUE(GlProgramCache::ReleaseCompiler());
    EXPECT_FALSE(GlProgramCache::ReleaseCompiler()) << "nothing was compiled since";
    EXPECT_EQ(Build().loaded, 1);
    EXPECT_FALSE(GlProgramCache::ReleaseCompiler()) << "a loaded program needs no compiler";

    // after the release the driver compiles again, and says why a stage does not compile
    EXPECT_EQ(Build(kFragment + "// a changed shader\n").compiled, 1);
    engine::LogCapture log;
    // Calls the cache directly because the fixture's Build expects a linked program. The failed
    // attempt still used the compiler, so the release that follows reports true.
    const GLuint broken = GlProgramCache::Build(kVertex, "not a shader", "render", "broken");
    EXPECT_EQ(broken, 0u);
    EXPECT_FALSE(log.Messages().empty());
    EXPECT_TRUE(GlProgramCache::ReleaseCompiler());
}

TEST_F(GlProgramCacheTest, ADamagedFileIsCompiledAgainAndWrittenOver) {
    Build();
    const std::string good = ReadAll(File());
    // Guarantees that the fixed offsets 4 and 22 used below lie inside the file; otherwise those
    // cases would write back an undamaged copy.
    ASSERT_GT(good.size(), 40u);
    const struct {
        const char* name;
        std::function<std::string(std::string)> damage;
    } cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut short", [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"a byte of the binary flipped",
         [](std::string s) { return Changed(s, s.size() / 2, '\x5a'); }},
        {"another layout", [](std::string s) { return Changed(s, 4, '\x09'); }},
        {"a length past the file", [](std::string s) { return Changed(s, 22, '\x7f'); }},
        {"not ours", [](std::string s) { return "GIF89a" + s; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the good bytes, so one kind of damage never carries over into the
        // next.
        WriteAll(File(), c.damage(good));
        const GlProgramCache::Counts built = Build();
        EXPECT_EQ(built.compiled, 1);
        // Refused and compiled both rise by one: the file was found and turned down, which a
        // missing file would not show.
        EXPECT_EQ(built.refused, 1);
        EXPECT_EQ(Build().loaded, 1) << "the file was written anew";
    }
}

TEST_F(GlProgramCacheTest, AFolderThatCannotBeMadeStillBuildsEveryProgram) {
    std::filesystem::create_directories(dir.parent_path());
    // A plain file under the folder's name makes creating the folder fail, so neither build can
    // store its program and both have to compile.
    WriteAll(dir, "a file where the folder should be");
    const GlProgramCache::Counts c = Build();
    EXPECT_EQ(c.compiled, 1);
    EXPECT_EQ(Build().compiled, 1) << "nothing was kept";
    std::filesystem::remove(dir);
}

}  // namespace
