#pragma once
// Frame time and the game clock. Advanced by the Engine at the start of every frame;
// read anywhere on the main thread.
#include <cstdint>

namespace platform {

class Time {
 public:
  // Seconds of game time this frame: the real frame time times the time scale.
  static float deltaTime() { return delta_ * scale_; }
  // Seconds of real time this frame, whatever the time scale.
  static float unscaledDeltaTime() { return delta_; }
  static float timeScale() { return scale_; }
  // 1 runs normally, 0 freezes game time (the game clock, tweens on game time, agents).
  static void SetTimeScale(float scale) { scale_ = scale < 0 ? 0 : scale; }
  // The game clock: seconds of game time since the program started; runs on across
  // scene reloads and stands still while the time scale is 0.
  static float time() { return static_cast<float>(clock_); }
  static double timePrecise() { return clock_; }
  static float unscaledTime() { return static_cast<float>(unscaledClock_); }
  // Frames begun since the program started (the first frame is 1).
  static std::int64_t frameCount() { return frames_; }

  static void BeginFrame(float unscaledDeltaSeconds);
  static void Reset();

 private:
  static inline float delta_ = 0;
  static inline float scale_ = 1;
  static inline double clock_ = 0;
  static inline double unscaledClock_ = 0;
  static inline std::int64_t frames_ = 0;
};

}  // namespace platform
