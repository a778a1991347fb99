#pragma once
// Makes a building, tree or balloon see-through while it stands between the
// camera and a vehicle, so no vehicle on a road or a bay is ever hidden, and
// opaque again once nothing is behind it; the change is a short fade.
//
// "Between" is judged on the screen: the occluder's projected bounds overlap a
// vehicle's projected bounds and its nearest point is nearer the camera than
// the vehicle's farthest. Bounding boxes make the test err on the side of
// fading.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"
#include "platform/core/math/Rect.h"

class SeeThrough : public platform::Component {
 public:
  float fadedOpacity = 0.25f;
  float fadeSeconds = 0.25f;  // from opaque to faded, and back

  static void DescribeFields(platform::FieldList<SeeThrough>& fields);

  void Start() override;
  void Update() override;

  bool coversAVehicle() const { return covers_; }

  // A screen rectangle and how far from the camera its box reaches.
  struct Footprint {
    platform::Rect screen;
    float nearest = 0;
    float farthest = 0;
  };

 private:
  bool CoversAnyVehicle();

  platform::Vector3 localMin_{0, 0, 0};
  platform::Vector3 localMax_{0, 0, 0};
  bool covers_ = false;
  bool cornersKnown_ = false;
  platform::Vector3 cornersAt_{0, 0, 0};
  std::array<platform::Vector3, 8> corners_{};
};
