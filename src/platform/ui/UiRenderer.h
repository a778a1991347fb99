#pragma once
// Paints the UI of the running and the persistent scene through a painter:
// canvases by sort order, each canvas's widgets in draw order. Called in the
// render phase, after the 3D view is drawn.
namespace platform {

class UiPainter;

class UiRenderer {
 public:
  // Runs the layout pass of every canvas, then paints them bottom first.
  static void Paint(UiPainter& painter);
};

}  // namespace platform
