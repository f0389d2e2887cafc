// The vertex shader bends with the same formula as the CPU: points and normals run through the
// shader's bend functions (captured with transform feedback) and compared with WorldBend.
#include "engine/backends/sdl_gl/GlShader.h"
#include "engine/render/WorldBend.h"
#include "tests/platform/render/GlContext.h"

#include <epoxy/gl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Has no version line of its own and calls BendPoint and BendNormal, so it compiles only behind
// the header and WorldBend's GLSL source. The results leave through the two outputs; gl_Position
// is a constant because nothing is rasterized.
constexpr const char* kProbe = R"(
layout(location = 0) in vec3 aPoint;
layout(location = 1) in vec3 aNormal;
uniform vec3 uPivot;
uniform vec2 uBend;
out vec3 vBent;
out vec3 vNormal;
void main() {
    vBent = BendPoint(aPoint, uPivot, uBend);
    vNormal = BendNormal(aPoint, aNormal, uPivot, uBend);
    gl_Position = vec4(0.0, 0.0, 0.0, 1.0);
}
)";

// EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
// After a failed compile the test runs on to the link check, which stops it.
GLuint Shader(GLenum type, const std::string& text) {
    const GLuint s = engine::GlShader::Compile(type, text.c_str(), "render", "bend test");
    EXPECT_NE(s, 0u) << "the test shader does not compile (the log says why)";
    return s;
}

struct Sample {
    glm::vec3 point, normal, pivot;
    glm::vec2 bend;
};

}  // namespace

TEST(WorldBendGpu, ShaderBendsLikeTheCpu) {
    testing_gl::GlContext gl;
    ASSERT_TRUE(gl.Open()) << gl.Error();

    // The version directive has to come first in a shader, and a GLSL ES fragment stage has no
    // default precision for floats.
    const std::string header = "#version 300 es\nprecision highp float;\n";
    GLuint program = glCreateProgram();
    glAttachShader(program, Shader(GL_VERTEX_SHADER, header + engine::WorldBend::GlslSource() + kProbe));
    // An ES 3.0 program does not link without a fragment stage, though this one never runs.
    glAttachShader(program, Shader(GL_FRAGMENT_SHADER, header + "out vec4 c; void main() { c = vec4(1.0); }"));
    const char* varyings[] = {"vBent", "vNormal"};
    // The captured outputs are fixed at link time, so they must be named before glLinkProgram.
    // Interleaved, each vertex writes six floats: the point in 0 to 2, the normal in 3 to 5.
    glTransformFeedbackVaryings(program, 2, varyings, GL_INTERLEAVED_ATTRIBS);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ASSERT_TRUE(linked);

    // Starts with no bend at all, then covers both signs of bend, shifted pivots, slanted normals
    // and a point behind its pivot (z -80 against 10).
    const std::vector<Sample> samples = {
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0}},
        {{1.75f, 0, 150}, {0, 1, 0}, {0, 0, 0}, {30, 0}},
        {{-5.25f, 0.4f, 260}, {0, 1, 0}, {1.75f, 0, 40}, {-30, 30}},
        {{3, 1.2f, -80}, {0.6f, 0.8f, 0}, {0, 0, 10}, {30, -30}},
        {{0, 0, 1000}, {0, 0.6f, 0.8f}, {2, 0, 700}, {12.5f, -7}},
        {{-7, 3, 420}, {0, 0, -1}, {0, 0, 0}, {30, 30}},
    };
    glUseProgram(program);
    // Primitives are dropped after transform feedback, so the draws leave the framebuffer alone.
    glEnable(GL_RASTERIZER_DISCARD);
    GLuint buffers[2], vao;
    glGenBuffers(2, buffers);
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, buffers[1]);
    // Room for the one point drawn per sample; each draw overwrites the last result.
    glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, 6 * sizeof(float), nullptr, GL_STREAM_READ);
    for (const Sample& s : samples) {
        const float in[6] = {s.point.x, s.point.y, s.point.z, s.normal.x, s.normal.y, s.normal.z};
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, sizeof in, in, GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), (void*)(3 * sizeof(float)));
        glUniform3f(glGetUniformLocation(program, "uPivot"), s.pivot.x, s.pivot.y, s.pivot.z);
        glUniform2f(glGetUniformLocation(program, "uBend"), s.bend.x, s.bend.y);
        // Feedback writes to indexed binding point 0. This call also sets the general binding,
        // which the mapping below uses.
        glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, buffers[1]);
        glBeginTransformFeedback(GL_POINTS);
        glDrawArrays(GL_POINTS, 0, 1);
        glEndTransformFeedback();
        const auto* out = static_cast<const float*>(
            glMapBufferRange(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 6 * sizeof(float), GL_MAP_READ_BIT));
        ASSERT_NE(out, nullptr);
        // Copied out here because the mapped pointer is invalid once the buffer is unmapped.
        const glm::vec3 gpuPoint(out[0], out[1], out[2]), gpuNormal(out[3], out[4], out[5]);
        glUnmapBuffer(GL_TRANSFORM_FEEDBACK_BUFFER);

        const glm::vec3 cpuPoint = engine::WorldBend::BendPoint(s.point, s.pivot, s.bend);
        const glm::vec3 cpuNormal = engine::WorldBend::BendNormal(s.point, s.normal, s.pivot, s.bend);
        for (int i = 0; i < 3; ++i) {
            // The tolerance grows with the coordinate, as float rounding does: near 0 it is 0.001,
            // at 1000 it is 0.011. Normals stay around unit length, so a fixed one does for them.
            EXPECT_NEAR(gpuPoint[i], cpuPoint[i], 1e-3f + 1e-5f * std::abs(cpuPoint[i]))
                << "point " << s.point.x << "," << s.point.y << "," << s.point.z << " axis " << i;
            EXPECT_NEAR(gpuNormal[i], cpuNormal[i], 1e-4f) << "normal axis " << i;
        }
    }
    glDisable(GL_RASTERIZER_DISCARD);
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}
