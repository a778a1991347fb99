#pragma once
// The pointer (mouse or first finger), the touches, the wheel, a few keys and the gamepad, frame by
// frame. Positions are pixels of the drawable, x to the right, y upwards,
// origin at the bottom-left. Values hold for a whole frame: BeginFrame, at the
// start of the input phase, replaces last frame's state with this frame's.
// Optional (see ServiceLocator.h); the game reads it through Input.
#include "platform/core/math/Math.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

namespace platform {

class InputService {
 public:
  virtual ~InputService() = default;

  // The start of a frame's input phase; called once per frame by InputFrameSystem.
  virtual void BeginFrame() = 0;

  // Pointer position, z always 0.
  virtual Vector3 mousePosition() const = 0;
  // Pointer movement since the previous frame.
  virtual Vector2 mouseDelta() const = 0;
  // Button 0 is the left button, or the first finger that touched down.
  virtual bool GetMouseButton(int button) const = 0;      // held now
  virtual bool GetMouseButtonDown(int button) const = 0;  // pressed this frame
  virtual bool GetMouseButtonUp(int button) const = 0;    // released this frame
  // The finger id behind button 0, or -1 when it is the mouse.
  virtual int pointerId() const = 0;
  // Wheel movement this frame; y in notches, away from the user positive.
  virtual Vector2 mouseScrollDelta() const = 0;

  // Pixels per inch of the screen the view is on; kUnknownDpi where the
  // display does not say (and headless), so that millimetre thresholds hold.
  static constexpr float kUnknownDpi = 160;
  virtual float screenDpi() const = 0;

  // Touches of this frame in the order they touched down, those lifted this
  // frame included. The mouse is touch 0 while its left button is held.
  virtual int touchCount() const = 0;
  // 0 <= index < touchCount(); throws std::out_of_range otherwise.
  virtual Touch GetTouch(int index) const = 0;

  // Pressed this frame (a held key's repeats do not count).
  virtual bool GetKeyDown(Key key) const = 0;
  // Held now (pressed this frame or earlier and not released yet).
  virtual bool GetKey(Key key) const = 0;

  // The gamepads, merged; not connected (and all axes 0) when there is none.
  virtual Gamepad gamepad() const = 0;
};

}  // namespace platform
