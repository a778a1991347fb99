#pragma once
// Debug drawing: components draw lines and wire spheres in OnDrawGizmos; the
// window's debug view (F1) shows them, tests record them.
#include <vector>

#include "platform/core/math/Math.h"

namespace platform {

class GizmoDrawer {
 public:
  virtual ~GizmoDrawer() = default;
  virtual void SetColor(const Color& color) = 0;
  virtual void DrawLine(const Vector3& from, const Vector3& to) = 0;
  virtual void DrawWireSphere(const Vector3& center, float radius) = 0;
};

// Keeps every call, for tests and for the debug view to draw after the scene.
class RecordingGizmoDrawer : public GizmoDrawer {
 public:
  struct Line {
    Vector3 from, to;
    Color color;
  };
  struct Sphere {
    Vector3 center;
    float radius;
    Color color;
  };
  void SetColor(const Color& color) override { color_ = color; }
  void DrawLine(const Vector3& from, const Vector3& to) override { lines.push_back({from, to, color_}); }
  void DrawWireSphere(const Vector3& center, float radius) override { spheres.push_back({center, radius, color_}); }
  void Clear() {
    lines.clear();
    spheres.clear();
  }

  std::vector<Line> lines;
  std::vector<Sphere> spheres;

 private:
  Color color_;
};

}  // namespace platform
