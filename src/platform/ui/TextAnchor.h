#pragma once
// Where content sits inside a rectangle: text in its label, children in a layout group.
// Stored in content files as its integer.

namespace platform {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f; }
// 0 bottom, 0.5 middle, 1 top (y up).
inline float VerticalFraction(TextAnchor anchor) { return 1.0f - static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f; }

}  // namespace platform
