#pragma once
// The window's icon, drawn in code so that it needs no file: a grass tile with a
// road, a red car on it and the ring that marks a found vehicle.
#include <cstdint>
#include <vector>

namespace platform {

class WindowIcon {
 public:
  static constexpr int kSize = 64;
  // kSize x kSize pixels, row by row from the top, 4 bytes each (R, G, B, A).
  static std::vector<std::uint8_t> Pixels();
};

}  // namespace platform
