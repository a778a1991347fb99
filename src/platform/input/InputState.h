#pragma once
// The input state shared by every backend: backends queue InputEvents as they
// learn of them, and BeginFrame applies the queue on top of a fresh frame.
// The mouse's left button drives touch 0; the first finger down (while the
// mouse is up) drives the pointer, so a finger and a mouse feed the same
// pointer path. Events of one frame are applied in the order queued.
#include <array>
#include <optional>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/InputService.h"

namespace platform {

class InputState : public InputService {
 public:
  // Takes effect at the next BeginFrame.
  void Queue(const InputEvent& event) { queue_.push_back(event); }

  void BeginFrame() override;

  Vector3 mousePosition() const override { return Vector3(pointer_, 0); }
  Vector2 mouseDelta() const override { return pointer_ - pointerAtFrameStart_; }
  bool GetMouseButton(int button) const override;
  bool GetMouseButtonDown(int button) const override;
  bool GetMouseButtonUp(int button) const override;
  int pointerId() const override { return pointerFinger_.value_or(-1); }
  Vector2 mouseScrollDelta() const override { return scroll_; }
  float screenDpi() const override { return dpi_; }
  // A value that is not a positive number (an unknown display) means kUnknownDpi.
  void SetScreenDpi(float dpi);
  int touchCount() const override { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int index) const override;
  bool GetKeyDown(Key key) const override;
  bool GetKey(Key key) const override;
  Gamepad gamepad() const override;

 protected:
  // Runs in BeginFrame after last frame's state is cleared and before the
  // queue is applied: the place to queue what falls due this frame.
  virtual void CollectEvents() {}
  // A finger id that no active touch (nor the mouse's touch 0) uses.
  int FreeFingerId() const;

 private:
  static constexpr int kButtons = 3;
  static constexpr int kMouseFinger = 0;

  void ClearFrame();
  void Apply(const InputEvent& event);
  void ApplyKey(const InputEvent& event);
  void ApplyGamepad(const InputEvent& event);
  void PressButton(int button, Vector2 at);
  void ReleaseButton(int button, Vector2 at);
  void FingerDown(int finger, Vector2 at);
  void FingerMove(int finger, Vector2 to);
  void FingerUp(int finger, Vector2 at);
  Touch* ActiveTouch(int finger);
  bool ValidButton(int button) const { return button >= 0 && button < kButtons; }

  std::vector<InputEvent> queue_;
  Vector2 pointer_{0, 0};
  Vector2 pointerAtFrameStart_{0, 0};
  std::array<bool, kButtons> held_{};
  std::array<bool, kButtons> pressedThisFrame_{};
  std::array<bool, kButtons> releasedThisFrame_{};
  std::optional<int> pointerFinger_;  // the finger behind button 0, if any
  bool mouseTouch_ = false;           // touch 0 belongs to the mouse
  Vector2 scroll_{0, 0};
  float dpi_ = kUnknownDpi;
  std::array<bool, kKeyCount> keysDown_{};
  std::array<bool, kKeyCount> keysHeld_{};
  int gamepadsConnected_ = 0;
  std::array<float, kGamepadAxisCount> gamepadAxes_{};
  std::vector<Touch> touches_;
};

}  // namespace platform
