#pragma once
// A linked GLSL 3.30 program. Needs a current GL context for its whole life.
#include <epoxy/gl.h>

#include <string>

#include "platform/core/math/Math.h"

namespace platform {

class GlShader {
 public:
  // Throws std::runtime_error with the compiler's log when a stage does not build.
  GlShader(const char* vertexSource, const char* fragmentSource);
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  void Set(const char* name, float value) const { glUniform1f(Uniform(name), value); }
  void Set(const char* name, int value) const { glUniform1i(Uniform(name), value); }
  void Set(const char* name, const Vector2& value) const { glUniform2f(Uniform(name), value.x, value.y); }
  void Set(const char* name, const Vector3& value) const { glUniform3f(Uniform(name), value.x, value.y, value.z); }
  void Set(const char* name, const Vector4& value) const {
    glUniform4f(Uniform(name), value.x, value.y, value.z, value.w);
  }
  void Set(const char* name, const Matrix4& value) const;

 private:
  GLuint program_ = 0;
};

}  // namespace platform
