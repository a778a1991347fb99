/*
 * Forwards every read to whichever InputService the ServiceLocator holds at that moment and
 * answers with a neutral value when it holds none. The service is looked up anew in each call, so
 * no pointer is cached here.
 */
#include "platform/input/Input.h"

#include <stdexcept>

#include "platform/core/ServiceLocator.h"

namespace platform {

InputService* Input::Service() { return ServiceLocator<InputService>::TryGet(); }

Vector3 Input::mousePosition() { return Service() ? Service()->mousePosition() : Vector3(0); }
Vector2 Input::mouseDelta() { return Service() ? Service()->mouseDelta() : Vector2(0); }
bool Input::GetMouseButton(int button) { return Service() && Service()->GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return Service() && Service()->GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return Service() && Service()->GetMouseButtonUp(button); }
int Input::pointerId() { return Service() ? Service()->pointerId() : -1; }
Vector2 Input::mouseScrollDelta() { return Service() ? Service()->mouseScrollDelta() : Vector2(0); }
float Input::screenDpi() { return Service() ? Service()->screenDpi() : InputService::kUnknownDpi; }
// An inch is 25.4 millimetres: at kUnknownDpi (160), 5 mm gives 5 * 160 / 25.4, about 31.5 pixels.
float Input::MillimetresToPixels(float millimetres) { return millimetres * screenDpi() / 25.4f; }
bool Input::GetKeyDown(Key key) { return Service() && Service()->GetKeyDown(key); }
bool Input::GetKey(Key key) { return Service() && Service()->GetKey(key); }
Gamepad Input::gamepad() { return Service() ? Service()->gamepad() : Gamepad{}; }
int Input::touchCount() { return Service() ? Service()->touchCount() : 0; }

Touch Input::GetTouch(int index) {
  // A default Touch would read as finger 0 just touching down, so there is no neutral value to
  // return.
  if (!Service()) throw std::out_of_range("no touch " + std::to_string(index) + ": no input is installed");
  return Service()->GetTouch(index);
}

}  // namespace platform
