/*
 * Turns press, drag and release events from the touch hub into at most one pick per press. Each
 * pick ends either in the level controller's ItemDetected or in a miss mark. TapAt enters at the
 * picking step, so it neither needs nor changes the armed flag.
 */
#include "level/ItemDetector.h"

#include "audio/GameFeedback.h"
#include "hud/MissMark.h"
#include "input/TouchScript.h"
#include "level/GameManager.h"
#include "level/VehiclePicker.h"
#include "catalogue/Item.h"
#include "platform/core/Engine.h"
#include "platform/scene/Camera.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"

void ItemDetector::Start() {
  clickEnable = false;
  TouchScript& hub = TouchScript::Instance();
  hub.OnMouseDown += TouchScript::TouchEvent(*this, &ItemDetector::MouseDownDetected);
  hub.OnMouseUp += TouchScript::TouchEvent(*this, &ItemDetector::MouseUpDetected);
  hub.OnDragStart += TouchScript::TouchEvent(*this, &ItemDetector::DragStartDetected);
}

void ItemDetector::MouseDownDetected() { clickEnable = true; }

void ItemDetector::DragStartDetected() { clickEnable = false; }

void ItemDetector::MouseUpDetected() {
  if (!clickEnable) return;
  DetectItemUnderPointer();
  clickEnable = false;
}

void ItemDetector::DetectItemUnderPointer() { DetectItemAt(platform::Vector2(platform::Input::mousePosition())); }

void ItemDetector::TapAt(platform::Vector2 screenPoint) { DetectItemAt(screenPoint); }

void ItemDetector::DetectItemAt(platform::Vector2 at) {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) return;
  // The padding is in millimetres, so the margin around a vehicle keeps its physical size whatever
  // the pixel density.
  Item* item = VehiclePicker::Pick(*camera, at, platform::Input::MillimetresToPixels(tapPadding));
  if (!item) {
    ShowMissMark(at);
    return;
  }
  platform::Log::Debug("Item HIT trigger");
  GameManager::Instance().ItemDetected(*item);
}

void ItemDetector::ShowMissMark(platform::Vector2 screenPoint) {
  GameFeedback::Miss();
  // The miss feedback above has already been given, so a tap is answered even with no template or
  // parent set.
  if (!missMark || !missMarkParent) return;
  platform::GameObject& mark = platform::Instantiate(*missMark, &missMarkParent->transform());
  if (auto* fade = mark.GetComponent<MissMark>()) fade->ShowAt(screenPoint);
}
