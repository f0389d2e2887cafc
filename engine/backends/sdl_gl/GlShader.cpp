#include "engine/backends/sdl_gl/GlShader.h"

#include "engine/core/Log.h"

namespace engine {

GLuint GlShader::Compile(GLenum type, const char* source, std::string_view category,
                         std::string_view name) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error(category, "The {} shader '{}' does not compile: {}",
               type == GL_VERTEX_SHADER ? "vertex" : "fragment", name, log);
    glDeleteShader(shader);
    return 0;
}

}  // namespace engine
