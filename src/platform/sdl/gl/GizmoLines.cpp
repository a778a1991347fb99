/*
 * Turns recorded gizmos into coloured line vertices and draws them together. Draw refills
 * vertices_ through AddLine, which AddWireSphere also uses for its circles, then uploads the whole
 * list and issues one GL_LINES call. The constructor sets up the vertex array and buffer that each
 * Draw reuses.
 */
#include "platform/sdl/gl/GizmoLines.h"

#include <cmath>
#include <cstddef>
#include <glm/gtc/constants.hpp>

namespace platform {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Colour is multiplied by alpha here, which is why Draw blends with GL_ONE for the source;
// GL_SRC_ALPHA there would apply alpha twice.
const char* kFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb * vColor.a, vColor.a); }
)";

constexpr int kCircleSegments = 32;

}  // namespace

GizmoLines::GizmoLines() : shader_(std::make_unique<GlShader>(kVertex, kFragment)) {
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Each attribute pointer records the buffer bound at this moment, so vertexBuffer_ must be bound
  // before these calls.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

GizmoLines::~GizmoLines() {
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
}

void GizmoLines::AddLine(const Vector3& from, const Vector3& to, const Color& color) {
  const Vector4 rgba(color.r, color.g, color.b, color.a);
  vertices_.push_back({from, rgba});
  vertices_.push_back({to, rgba});
}

void GizmoLines::AddWireSphere(const Vector3& center, float radius, const Color& color) {
  // A point on the circle around `axis`, in the plane of the other two. For axis 0, segment 0 is
  // offset by radius along y and segment 8, a quarter turn, along z. Segment 32 comes back to
  // segment 0 and closes the circle.
  auto point = [&](int axis, int segment) {
    const float angle = glm::two_pi<float>() * static_cast<float>(segment) / kCircleSegments;
    Vector3 offset(0);
    offset[(axis + 1) % 3] = std::cos(angle) * radius;
    offset[(axis + 2) % 3] = std::sin(angle) * radius;
    return center + offset;
  };
  for (int axis = 0; axis < 3; ++axis)
    for (int segment = 0; segment < kCircleSegments; ++segment)
      AddLine(point(axis, segment), point(axis, segment + 1), color);
}

int GizmoLines::Draw(const RecordingGizmoDrawer& gizmos, const Matrix4& viewProjection) {
  vertices_.clear();
  for (const auto& line : gizmos.lines) AddLine(line.from, line.to, line.color);
  for (const auto& sphere : gizmos.spheres) AddWireSphere(sphere.center, sphere.radius, sphere.color);
  // Leaves before any GL state is touched when nothing was recorded.
  if (vertices_.empty()) return 0;
  // Without the depth test, gizmos show through solid objects. It stays off afterwards, while
  // blending is switched off again below.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_->Use();
  shader_->Set("uViewProjection", viewProjection);
  glBindVertexArray(vertexArray_);
  // The vertex array does not restore the GL_ARRAY_BUFFER binding, so the upload needs it bound
  // explicitly.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  return 1;
}

}  // namespace platform
