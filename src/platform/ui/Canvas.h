#pragma once
// A screen-space canvas: the root of a UI hierarchy drawn over the 3D view by
// its UI camera. Every Canvas covers the whole screen; higher sort orders draw
// (and take pointer hits) on top. With scaleWithScreenSize the canvas measures
// its widgets against a reference resolution: canvas units become pixels by
// scaleFactor(), which blends the width ratio and the height ratio of the
// screen to the reference (geometrically) by matchWidthOrHeight.
#include <functional>
#include <vector>

#include "platform/scene/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class Graphic;
class Scene;

class Canvas : public Component {
 public:
  int sortOrder = 0;
  Ref<Camera> worldCamera;  // the UI camera (orthographic, one world unit per pixel)
  bool scaleWithScreenSize = true;
  Vector2 referenceResolution{540, 960};  // canvas units
  float matchWidthOrHeight = 0.5f;        // 0 follows the width, 1 the height

  static void DescribeFields(FieldList<Canvas>& fields);

  // Pixels per canvas unit at the current screen size.
  float scaleFactor() const;

  // Canvases on active objects of the running and the persistent scene, bottom
  // first: by sort order, then the running scene before the persistent one,
  // then creation order.
  static std::vector<Canvas*> ActiveCanvasesInDrawOrder();

  // Every enabled Graphic on an active object of this canvas, in draw order:
  // depth first, a parent before its children, earlier siblings first.
  void VisitGraphics(const std::function<void(Graphic&)>& visit) const;

  // The layout pass of this canvas: layout groups and scroll bars place their
  // children, and every rectangle's Transform follows its rectangle (top down).
  void UpdateLayout();
  // The layout pass of every active canvas; the input and render phases run it,
  // game code only when it needs a Transform to follow a change at once.
  static void ForceUpdateCanvases();
};

}  // namespace platform
