// Building programs from stages on a real GL ES 3.0 context.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/sdl_gl/GlShader.h"
#include "engine/testing/LogCapture.h"
#include "tests/platform/render/GlContext.h"

namespace {

using engine::GlShader;

// Writes vColor, the one varying kFragment reads, so these two stages link.
constexpr const char* kVertex = R"(#version 300 es
out vec4 vColor;
void main() { vColor = vec4(1.0); gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }
)";
// Reads a varying that no vertex stage writes: compiles on its own, fails to link.
constexpr const char* kFragmentReadingAMissingVarying = R"(#version 300 es
precision mediump float;
in vec4 vMissing;
out vec4 c;
void main() { c = vMissing; }
)";
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 c;
void main() { c = vColor; }
)";

// Links one good pair, one pair whose varyings do not match and one with a stage missing, then
// checks both the returned names and what was logged.
TEST(GlShader, LinksStagesAndNamesTheProgramThatDoesNot) {
    testing_gl::GlContext gl;
    ASSERT_TRUE(gl.Open()) << gl.Error();
    engine::LogCapture log;
    const GLuint vs = GlShader::Compile(GL_VERTEX_SHADER, kVertex, "render", "probe");
    const GLuint good = GlShader::Compile(GL_FRAGMENT_SHADER, kFragment, "render", "probe");
    const GLuint bad =
        GlShader::Compile(GL_FRAGMENT_SHADER, kFragmentReadingAMissingVarying, "render", "probe");
    // The same vertex stage goes into all three calls, so linking must leave it usable, even after
    // a link that fails.
    const GLuint linked = GlShader::Link(vs, good, "render", "probe");
    const GLuint broken = GlShader::Link(vs, bad, "ui", "broken probe");
    // 0 stands for a stage that failed to compile; Link must return 0 for it without logging
    // another error.
    const GLuint withoutStage = GlShader::Link(vs, 0, "render", "half probe");
    std::vector<std::string> errors;
    for (const auto& m : log.Messages())
        if (m.level == engine::LogLevel::Error) errors.push_back(m.category + ": " + m.text);

    EXPECT_NE(linked, 0u);
    EXPECT_TRUE(glIsProgram(linked));
    EXPECT_EQ(broken, 0u);
    EXPECT_EQ(withoutStage, 0u) << "a stage that did not compile has said so already";
    // Only the mismatched pair may log an error: a message from a compile or from the half probe
    // would make the count 2.
    ASSERT_EQ(errors.size(), 1u);
    const std::string said = "ui: The shader program 'broken probe' does not link: ";
    EXPECT_TRUE(errors[0].starts_with(said)) << errors[0];
    EXPECT_GT(errors[0].size(), said.size()) << "the linker's own words follow";
    // The two failed links returned 0, so there is only one program to delete.
    glDeleteProgram(linked);
    for (GLuint s : {vs, good, bad}) glDeleteShader(s);
}

}  // namespace
