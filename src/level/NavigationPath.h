#pragma once
// A road path: its points are the path object's children, in driving order;
// at the last point a vehicle goes on to one of the connecting paths.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class NavigationPath : public platform::Component {
 public:
  std::vector<platform::Ref<NavigationPath>> connectingPaths;  // may include this path
  std::vector<platform::Ref<platform::GameObject>> pathPoints;  // the first is where spawned vehicles start

  // Authoring command "Get Child": the points become the direct children, in child order.
  void GetChildTransformInList();

  // World position of point `index`, worked out once for all points at the first
  // call: the points are fixed, and thousands of vehicles ask every frame.
  // Authoring that changes the points calls ForgetPointPositions.
  platform::Vector3 PointPosition(std::size_t index);
  void ForgetPointPositions() { pointPositions_.clear(); }

  static void DescribeFields(platform::FieldList<NavigationPath>& fields);

 private:
  std::vector<platform::Vector3> pointPositions_;  // empty until asked
};
