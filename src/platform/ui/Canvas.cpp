#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutController.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

namespace platform {

float Canvas::scaleFactor() const {
  if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  const Vector2 screen = Camera::ScreenSize();
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

std::vector<Canvas*> Canvas::ActiveCanvasesInDrawOrder() {
  std::vector<Canvas*> canvases;
  Engine* engine = Engine::Current();
  if (!engine) return canvases;
  auto collect = [&](const Scene& scene) {
    for (Canvas* canvas : scene.FindObjectsOfType<Canvas>())
      if (canvas->enabled()) canvases.push_back(canvas);
  };
  if (engine->hasScene()) collect(engine->activeScene());
  collect(engine->persistentScene());
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return canvases;
}

namespace {
void LayOut(GameObject& object) {
  if (!object.activeInHierarchy()) return;
  if (auto* rect = object.GetComponent<RectTransform>()) {
    rect->SyncTransform();
    if (auto* group = object.GetComponent<HorizontalLayoutGroup>(); group && group->enabled()) group->ArrangeChildren();
    if (auto* scrollbar = object.GetComponent<Scrollbar>(); scrollbar && scrollbar->enabled()) scrollbar->PlaceHandle();
    for (LayoutController* controller : object.GetComponents<LayoutController>())
      if (dynamic_cast<Component*>(controller)->enabled()) controller->ArrangeLayout();
  }
  for (Transform* child : object.transform().children()) LayOut(child->gameObject());
}
void Visit(const GameObject& object, const std::function<void(Graphic&)>& visit) {
  if (!object.activeInHierarchy()) return;
  for (Graphic* graphic : object.GetComponents<Graphic>())
    if (graphic->enabled()) visit(*graphic);
  for (const Transform* child : object.transform().children()) Visit(child->gameObject(), visit);
}
}  // namespace

void Canvas::VisitGraphics(const std::function<void(Graphic&)>& visit) const { Visit(gameObject(), visit); }

void Canvas::UpdateLayout() { LayOut(gameObject()); }

void Canvas::ForceUpdateCanvases() {
  for (Canvas* canvas : ActiveCanvasesInDrawOrder()) canvas->UpdateLayout();
}

}  // namespace platform
