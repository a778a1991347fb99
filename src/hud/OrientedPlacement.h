#pragma once
// Where one HUD rectangle goes on a landscape screen; on a portrait screen it
// keeps the placement it was authored with.
#include "platform/content/FieldCodec.h"
#include "platform/core/Ref.h"
#include "platform/core/math/Math.h"
#include "platform/ui/RectTransform.h"

class OrientedPlacement {
 public:
  platform::Ref<platform::RectTransform> target;
  platform::Vector2 anchorMin{0.5f, 0.5f};
  platform::Vector2 anchorMax{0.5f, 0.5f};
  platform::Vector2 pivot{0.5f, 0.5f};
  platform::Vector2 anchoredPosition{0, 0};
  platform::Vector2 sizeDelta{100, 100};

  static void DescribeFields(platform::FieldList<OrientedPlacement>& fields);
};
