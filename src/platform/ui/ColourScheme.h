#pragma once
// A replacement palette for the whole interface: while one is in use, every
// graphic whose colour is one of its `from` colours (exactly, alpha included)
// is drawn in the paired `to` colour instead. Colours set at run time that are
// not in the palette are drawn as they are. The palette applies to objects
// created later too, such as spawned task cards.
#include <utility>
#include <vector>

#include "platform/core/math/Math.h"

namespace platform {

class ColourScheme {
 public:
  using Swap = std::pair<Color, Color>;

  static void Use(std::vector<Swap> swaps);
  static void UseDefault() { Use({}); }
  static Color Apply(const Color& color);
};

}  // namespace platform
