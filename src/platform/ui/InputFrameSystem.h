#pragma once
// The first work of every frame (FramePhase::Input): the installed
// InputService takes this frame's events, every canvas is laid out, and the
// running scene's EventSystem sends the pointer events. The composition root
// adds one to the Engine and holds the registration while the system lives:
//   SystemRegistration inputTick = engine.AddSystem(FramePhase::Input, inputFrameSystem);
#include "platform/core/FrameSystem.h"

namespace platform {

class InputFrameSystem : public FrameSystem {
 public:
  void Tick() override;
};

}  // namespace platform
