#pragma once
// The JSON picture of a running game that --state-out writes at exit: the stored
// level index and found counts, the HUD's texts, every spawned vehicle and the camera.
#include "platform/content/Reflection.h"

namespace app {

class StateSnapshot {
 public:
  // Reads the running scene and the preference store; main thread, between frames.
  static platform::Json Take();
};

}  // namespace app
