#pragma once
// The symbols that tell apart the models a level asks for without relying on
// colour: each is one glyph for the task card and the same form as flat solids
// for a vehicle's roof, dark on a light plate so that it reads on any paint.
#include <string>
#include <vector>

#include "platform/scene/ShapeRenderer.h"

class RoofSymbol {
 public:
  static constexpr int Count = 8;

  // The card's glyph of symbol `index` (taken modulo Count).
  static std::string Glyph(int index);
  // The roof mark of symbol `index`: solids centred on x = z = 0, resting on y = `roofTop`.
  static std::vector<platform::Shape> RoofShapes(int index, float roofTop);
};
