#pragma once
// A flying icon: shows a found model's picture, flies to the model's task
// element while growing, and removes itself shortly after it arrives.
#include "platform/content/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

class ImageMove : public platform::Component {
 public:
  static constexpr float FlightSeconds = 1.0f;
  static constexpr float GrowSeconds = 0.8f;
  static constexpr float LingerSeconds = 0.2f;  // after arrival, before removal

  // Starts the flight to where targetPosition stands now; later moves are not followed.
  void SetProperty(const platform::Ref<platform::Sprite>& img, platform::RectTransform& targetPosition);

  const platform::Vector3& flightTarget() const { return target; }

  static void DescribeFields(platform::FieldList<ImageMove>& fields);

 private:
  bool isMove = false;
  platform::Vector3 target{0, 0, 0};
};
