#pragma once
#include <string>

#include <epoxy/gl.h>

namespace pd {

/// A linked shader program. Sources carry no #version line: the right one for desktop GL 3.3 core or
/// GL ES 3.0 is put in front, so every shader is written once in the subset the two share.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links with optional #define lines after the version; false with the driver's log in error.
  bool build(const char* vertexSource, const char* fragmentSource, std::string& error, const char* defines = "");
  /// Makes the program current.
  void use() const { glUseProgram(id_); }
  /// Location of a uniform (-1 when the driver optimised it away).
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  /// The GL name of the program.
  GLuint id() const { return id_; }

  /// The line put in front of shader sources for the current context.
  static const char* versionHeader();

 private:
  GLuint id_ = 0;
};

}  // namespace pd
