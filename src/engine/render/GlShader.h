#pragma once
// Compiling a GLSL stage, shared by the 3D and UI passes. A stage that does not compile is
// logged with its info log under the caller's prefix, deleted, and returned as 0.
#include <epoxy/gl.h>

namespace engine {

GLuint CompileShader(GLenum kind, const char* src, const char* logPrefix);

}  // namespace engine
