/*
 * Creates, compiles and checks one shader stage; the caller owns the returned name and must delete
 * it.
 */
#include "engine/render/GlShader.h"

#include "engine/core/Log.h"

namespace engine {

GLuint CompileShader(GLenum kind, const char* src, const char* logPrefix) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[1024];
    // A log longer than the buffer is cut short and still ends in a zero.
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log::Error("{}: shader does not compile: {}", logPrefix, buf);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace engine
