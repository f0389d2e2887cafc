/*
 * Compiles single stages and links pairs of them, turning a failure into one logged error and a 0
 * handle. Link passes on the 0 that a failed Compile returned, so a caller may compile both
 * stages, link, and test only the program.
 */
#include "engine/backends/sdl_gl/GlShader.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The driver's words on a stage or program that failed; the failed object is deleted.
template <typename GetLog, typename Delete>
std::string WordsThenDelete(GLuint object, GetLog getLog, Delete destroy) {
    // Longer logs are cut to 2047 characters, and the zeroed buffer reads as empty text if the
    // driver writes nothing.
    char words[2048] = {};
    getLog(object, sizeof words, nullptr, words);
    destroy(object);
    return words;
}

}  // namespace

GLuint GlShader::Compile(GLenum type, const char* source, std::string_view category,
                         std::string_view name) {
    GLuint shader = glCreateShader(type);
    // With no length given, the source must end in a null character.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    Log::Error(category, "The {} shader '{}' does not compile: {}",
               type == GL_VERTEX_SHADER ? "vertex" : "fragment", name,
               WordsThenDelete(shader, glGetShaderInfoLog, glDeleteShader));
    return 0;
}

GLuint GlShader::Link(GLuint vertex, GLuint fragment, std::string_view category,
                      std::string_view name) {
    if (!vertex || !fragment) return 0;
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // so that the program cache may keep the linked binary
    glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    // The hint above only counts for links made after it is set.
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    Log::Error(category, "The shader program '{}' does not link: {}", name,
               WordsThenDelete(program, glGetProgramInfoLog, glDeleteProgram));
    return 0;
}

}  // namespace engine
