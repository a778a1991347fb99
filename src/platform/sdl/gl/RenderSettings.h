#pragma once
// How finely the window renderer draws: multisampling and the share of the
// window's pixels the frame is drawn at before it is stretched over the window.
#include <optional>

namespace platform {

struct RenderSettings {
  // Samples a pixel: 1 (off), 2 or 4. Unset: off on software GL, where every sample
  // is paid in rasteriser time, and 4 on a GPU.
  std::optional<int> antialiasingSamples;
  float resolutionScale = 1;  // 0.25 to 1
};

}  // namespace platform
