#pragma once
// A service that the Engine advances once per frame, in its phase.

namespace platform {

enum class FramePhase {
  Input,       // pointer, touches and UI events, before any Start or Update
  Animation,   // tweens and delayed calls, after every Update
  Navigation,  // navigation agents, after the tweens
  Render,      // drawing, after end-of-frame removals and scene loads
};

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void Tick() = 0;
  // The running scene is about to be destroyed (a reload); drop what refers to it.
  virtual void OnSceneUnloading() {}
};

}  // namespace platform
