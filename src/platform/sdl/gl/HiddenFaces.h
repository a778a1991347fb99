#pragma once
// Tells which faces of a model's solids no view from at least a given angle above
// the horizon can show: faces turned away from every such view (a body's underside),
// faces inside another solid of the model (a lamp's back inside the body), and faces
// that the model's other solids cover along every such view (a wheel's inner side
// under a low body). Object space, y up; the model is opaque and seen from outside,
// and nothing but its own solids is taken to cover it.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math/Math.h"
#include "platform/scene/ShapeRenderer.h"

namespace platform {

class HiddenFaces {
 public:
  // Looking for covered faces costs about the square of the solids: a model of more
  // (a town block) loses only the faces turned away from every view.
  static constexpr std::size_t kMostSolidsSearched = 40;

  HiddenFaces(const std::vector<Shape>& shapes, float lowestElevationDegrees);

  // Whether the triangle a, b, c (counter-clockwise about its outward normal) of the
  // solid shapes[solid] is hidden from every view at least the lowest elevation up.
  bool Hidden(std::size_t solid, const Vector3& a, const Vector3& b, const Vector3& c) const;

 private:
  struct Solid {
    Shape::Kind kind;
    Matrix4 toUnit;  // object space to the unit solid's
    Vector3 low, high;  // the box it fills, in object space
  };
  bool TurnedAwayFromEveryView(const Vector3& normal) const;
  bool Covered(std::size_t solid, const Vector3& from, const Vector3& towardsEye) const;
  bool CoveredFromEveryView(std::size_t solid, const Vector3& point, const Vector3& normal) const;

  std::vector<Solid> solids_;
  std::vector<Vector3> towardsEye_;  // unit directions from the model to every eye allowed
  float lowestSin_, lowestCos_;
  mutable std::unordered_map<std::string, bool> coveredAt_;  // by solid, point and normal
};

}  // namespace platform
