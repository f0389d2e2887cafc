#pragma once
// Compiling GLSL stages and linking them into programs, shared by the scene renderer, the
// interface painter and their tests.

#include <epoxy/gl.h>

#include <string_view>

namespace engine {

class GlShader {
  public:
    /// Compiles `source` as a `type` stage. On failure logs the compiler's words under `category`,
    /// naming the shader `name`, and returns 0; the caller then leaves the program out.
    static GLuint Compile(GLenum type, const char* source, std::string_view category,
                          std::string_view name);
    /// Links the compiled stages `vertex` and `fragment` into a program. Returns 0 without a
    /// word when either stage is 0 (its compile has said why); when the link fails, logs the
    /// linker's words under `category`, naming the program `name`, deletes the program and
    /// returns 0. The stages stay the caller's to delete, so one may serve several programs.
    static GLuint Link(GLuint vertex, GLuint fragment, std::string_view category,
                       std::string_view name);
};

}  // namespace engine
