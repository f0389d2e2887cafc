#pragma once
// Compiling one GLSL stage, shared by the scene renderer, the interface painter and their tests.

#include <epoxy/gl.h>

#include <string_view>

namespace engine {

class GlShader {
public:
    /// Compiles `source` as a `type` stage. On failure logs the compiler's words under `category`,
    /// naming the shader `name`, and returns 0; the caller then leaves the program out.
    static GLuint Compile(GLenum type, const char* source, std::string_view category,
                          std::string_view name);
};

}  // namespace engine
