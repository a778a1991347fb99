#include "level/ItemDetector.h"

#include "input/TouchScript.h"
#include "level/GameManager.h"
#include "catalogue/Item.h"
#include "platform/scene/Camera.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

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

void ItemDetector::DetectItemUnderPointer() {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) return;
  platform::RaycastHit hit;
  if (!platform::Physics::Raycast(*camera, platform::Input::mousePosition(), hit)) return;
  platform::GameObject* object = hit.gameObject();
  Item* item = object ? object->GetComponent<Item>() : nullptr;
  if (!item) return;
  platform::Log::Info("Item HIT trigger");
  GameManager::Instance().ItemDetected(*item);
}
