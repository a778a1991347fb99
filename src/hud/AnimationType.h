#pragma once
// Which entry animation an AnimateMe plays when its object is enabled.
#include <cstdint>

enum class AnimationType : std::int32_t {
  None = 0,
  FromLeftPosition = 1,
  FromRightPosition = 2,
  FromTopPosition = 3,
  FromBottomPosition = 4,
  Scale = 5,
};
