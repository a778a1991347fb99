#pragma once
// The look of an object: a list of simple coloured solids placed in the object's
// local space. Vehicles, roads, buildings and trees are all drawn this way; the
// window backend bakes each renderer's solids into one mesh and draws renderers
// alike in one instanced call.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"

namespace platform {

struct Shape {
  enum class Kind { Box = 0, Cylinder = 1, Sphere = 2, Cone = 3, Wheel = 4 };
  Kind kind = Kind::Box;
  Vector3 center{0, 0, 0};     // local position of the solid's centre
  Vector3 size{1, 1, 1};       // full extents along local x, y, z (a cylinder's axis is y; a wheel's is x)
  Quaternion rotation{1, 0, 0, 0};
  Color color;
  float shininess = 0;         // 0 matte to 1 glossy (car paint, glass)

  static void DescribeFields(FieldList<Shape>& fields);
};

// A run of a renderer's shapes that stands as one thing (a building, a tree) and
// can be drawn see-through on its own while the rest of the renderer stays opaque.
struct FadeGroup {
  int first = 0;
  int count = 0;
  float opacity = 1;  // set while the game runs; 1 is opaque

  static void DescribeFields(FieldList<FadeGroup>& fields);
};

class ShapeRenderer : public Component {
 public:
  std::vector<Shape> shapes;
  bool castsShadow = true;  // draws a soft contact shadow on the ground below it
  std::vector<FadeGroup> fadeGroups;  // in shape order, not overlapping
  // Set by code, not authored: mixed over every solid's colour by its alpha, so a
  // game can make one object glow (a hint's pulse) without touching its shapes.
  Color highlight{1, 0.97f, 0.82f, 0};
  // Set by code that rewrites the shapes every frame (particles): the window
  // backend then draws them solid by solid instead of merging them into one mesh.
  bool shapesChangeEachFrame = false;

  static void DescribeFields(FieldList<ShapeRenderer>& fields);
};

}  // namespace platform
