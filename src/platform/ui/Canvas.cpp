/*
 * Works out the canvas scale, lists the canvases to draw and walks their object trees for layout
 * and for visiting graphics. ForceUpdateCanvases runs UpdateLayout on each listed canvas, and that
 * lays out a parent before its children. Both walks pass over inactive children and look
 * components up through the scene.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutController.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

namespace platform {

float Canvas::scaleFactor() const {
  // A zero or negative reference size has no usable ratio or logarithm, so one unit is then one
  // pixel.
  if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  const Vector2 screen = Camera::ScreenSize();
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms makes opposite ratios cancel: at match 0.5, a width ratio of 2 and a
  // height ratio of 0.5 give 1, where a plain average gives 1.25.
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
  // Must be stable: ties keep the order in which the scenes were collected.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return canvases;
}

namespace {
// The kinds the layout pass asks every object for, looked up through the
// scene's index rather than cast for on each object.
struct LayoutKinds {
  explicit LayoutKinds(const Scene& scene)
      : rects(scene.LookupComponents<RectTransform>()),
        groups(scene.LookupComponents<HorizontalLayoutGroup>()),
        scrollbars(scene.LookupComponents<Scrollbar>()),
        controllers(scene.LookupComponents<LayoutController>()) {}
  Scene::Lookup<RectTransform> rects;
  Scene::Lookup<HorizontalLayoutGroup> groups;
  Scene::Lookup<Scrollbar> scrollbars;
  Scene::Lookup<LayoutController> controllers;
};

// `object` is active in the hierarchy; a child is when its own flag is set.
void LayOut(GameObject& object, const LayoutKinds& kinds) {
  // An object without a RectTransform gets no layout itself, but its children are still walked.
  if (auto* rect = kinds.rects.First(object)) {
    rect->SyncTransform();
    // Placement comes before the recursion below, so a child syncs its Transform after its parent
    // has arranged it.
    if (auto* group = kinds.groups.First(object); group && group->enabled()) group->ArrangeChildren();
    if (auto* scrollbar = kinds.scrollbars.First(object); scrollbar && scrollbar->enabled()) scrollbar->PlaceHandle();
    kinds.controllers.ForEach(object, [](LayoutController& controller, Component& component) {
      if (component.enabled()) controller.ArrangeLayout();
    });
  }
  // A controller may reparent or switch children: the list is read as it is now.
  for (std::size_t i = 0; i < object.transform().children().size(); ++i) {
    GameObject& child = object.transform().children()[i]->gameObject();
    if (child.activeSelf()) LayOut(child, kinds);
  }
}

void Visit(const GameObject& object, const Scene::Lookup<Graphic>& graphics,
           const std::function<void(Graphic&)>& visit) {
  graphics.ForEach(object, [&](Graphic& graphic, Component&) {
    if (graphic.enabled()) visit(graphic);
  });
  for (const Transform* child : object.transform().children())
    if (child->gameObject().activeSelf()) Visit(child->gameObject(), graphics, visit);
}
}  // namespace

void Canvas::VisitGraphics(const std::function<void(Graphic&)>& visit) const {
  // Only the root needs the full hierarchy check; below it, activeSelf is enough because the walk
  // never enters an inactive object.
  if (gameObject().activeInHierarchy()) Visit(gameObject(), gameObject().scene().LookupComponents<Graphic>(), visit);
}

void Canvas::UpdateLayout() {
  // The canvas's own enabled flag is not tested here; ActiveCanvasesInDrawOrder filters on it.
  if (gameObject().activeInHierarchy()) LayOut(gameObject(), LayoutKinds(gameObject().scene()));
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* canvas : ActiveCanvasesInDrawOrder()) canvas->UpdateLayout();
}

}  // namespace platform
