/*
 * Builds the flat plane row by row with x changing fastest, so index 11 is row 1, column 0, at
 * (-5, 0, -4).
 */
#include "platform/scene/MeshFilter.h"

namespace platform {

std::vector<Vector3> MeshFilter::PlaneVertices() {
  constexpr int kSide = 11;
  std::vector<Vector3> plane;
  plane.reserve(kSide * kSide);
  for (int row = 0; row < kSide; ++row)
    for (int column = 0; column < kSide; ++column)
      plane.emplace_back(-5.0f + static_cast<float>(column), 0.0f, -5.0f + static_cast<float>(row));
  return plane;
}

}  // namespace platform
