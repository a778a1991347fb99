#pragma once
// The JSON picture of a running game that --state-out writes at exit: the stored
// level index and found counts, the HUD's texts, every spawned vehicle, the pairs
// of vehicles whose bodies overlap, the running hint and idle nudge, and the camera.
#include <string>
#include <utility>
#include <vector>

#include "platform/content/Reflection.h"

class GameManager;

namespace app {

class StateSnapshot {
 public:
  // Reads the running scene and the preference store; main thread, between frames.
  static platform::Json Take();
  // Names of the active vehicles whose footprints (their colliders' boxes seen
  // from above) intersect, each pair once.
  static std::vector<std::pair<std::string, std::string>> OverlappingVehicles(const GameManager& game);
};

}  // namespace app
