#pragma once
// An axis-aligned rectangle: x, y of its bottom-left corner and its size.
// UI rectangles are in pixels (or canvas units), x to the right, y upwards.
#include "platform/core/math/Math.h"

namespace platform {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Left and bottom edges belong to the rectangle, right and top edges do not,
  // so two rectangles that touch never both contain a point.
  bool Contains(Vector2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
  Rect Scaled(float factor) const { return {x * factor, y * factor, width * factor, height * factor}; }
  bool operator==(const Rect&) const = default;
};

}  // namespace platform
