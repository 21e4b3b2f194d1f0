/*
 * Compiles two shader stages, links them and swaps the result into the object only once everything
 * has succeeded. Each call, the destructor included, needs a current GL context.
 */
#include "engine/render/GlProgram.h"

#include <vector>

namespace pd {

namespace {
GLuint compile(GLenum type, const char* source, const char* defines, std::string& error) {
  GLuint s = glCreateShader(type);
  // GLSL wants #version first, so the order matters. The parts are joined without separators, so
  // defines must end with a newline when not empty.
  const char* parts[] = {GlProgram::versionHeader(), defines, source};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so the text is terminated even when the driver has no log.
    std::vector<char> log(size_t(len > 1 ? len : 1));
    glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

const char* GlProgram::versionHeader() {
  return epoxy_is_desktop_gl() ? "#version 330 core\n"
                               : "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error, const char* defines) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, defines, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, defines, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here and go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(size_t(len > 1 ? len : 1));
    glGetProgramInfoLog(p, GLsizei(log.size()), nullptr, log.data());
    error = std::string("link: ") + log.data();
    glDeleteProgram(p);
    return false;
  }
  // The old program survives a failed build; after a successful one, uniform locations must be
  // looked up again.
  if (id_) glDeleteProgram(id_);
  id_ = p;
  return true;
}

}  // namespace pd
