#pragma once
// The vertex list of an object's shared mesh, in the object's local space
// (metres). Used by code that samples points on authored surfaces; drawing
// goes through ShapeRenderer.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"

namespace platform {

class MeshFilter : public Component {
 public:
  std::vector<Vector3> vertices;

  // The engine's flat plane: 10 x 10 metres in local x-z at y = 0, centred on the
  // origin, 11 x 11 vertices. Vertex (column c, row r) is index r * 11 + c, at
  // x = -5 + c, z = -5 + r; so vertices 0, 10, 110 and 120 are its corners.
  static std::vector<Vector3> PlaneVertices();

  static void DescribeFields(FieldList<MeshFilter>& fields);
};

}  // namespace platform
