/*
 * Compiles a vertex and a fragment stage, links them into one program and uploads matrix uniforms
 * by name. A stage or link that fails throws with the driver's log, after the GL objects made so
 * far are deleted.
 */
#include "platform/sdl/gl/GlShader.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

namespace platform {

namespace {

GLuint CompileStage(GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader does not compile: ") + log);
  }
  return shader;
}

}  // namespace

GlShader::GlShader(const char* vertexSource, const char* fragmentSource) {
  const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = 0;
  try {
    fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    // The destructor does not run when the constructor throws, so the vertex stage has to be freed
    // here.
    glDeleteShader(vertex);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // Attached shaders are only flagged for deletion here; GL frees them along with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    glDeleteProgram(program_);
    throw std::runtime_error(std::string("shader does not link: ") + log);
  }
}

GlShader::~GlShader() { glDeleteProgram(program_); }

void GlShader::Set(const char* name, const Matrix4& value) const {
  // GL_FALSE: glm already stores matrices column by column, as GL expects.
  glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace platform
