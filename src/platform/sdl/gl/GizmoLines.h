#pragma once
// Draws recorded gizmos (lines, and wire spheres as three circles) as GL lines
// over whatever is in the framebuffer, in one draw call. Needs a current GL context.
#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "platform/scene/GizmoDrawer.h"
#include "platform/sdl/gl/GlShader.h"

namespace platform {

class GizmoLines {
 public:
  GizmoLines();
  ~GizmoLines();
  GizmoLines(const GizmoLines&) = delete;
  GizmoLines& operator=(const GizmoLines&) = delete;

  // Returns the number of draw calls (0 when there is nothing to draw).
  int Draw(const RecordingGizmoDrawer& gizmos, const Matrix4& viewProjection);

 private:
  struct Vertex {
    Vector3 position;
    Vector4 color;
  };
  void AddLine(const Vector3& from, const Vector3& to, const Color& color);
  void AddWireSphere(const Vector3& center, float radius, const Color& color);

  std::vector<Vertex> vertices_;
  GLuint vertexArray_ = 0, vertexBuffer_ = 0;
  std::unique_ptr<GlShader> shader_;
};

}  // namespace platform
