/*
 * Lays out all canvases before painting the first, so no widget is painted while another canvas
 * still awaits its layout.
 */
#include "platform/ui/UiRenderer.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace platform {

void UiRenderer::Paint(UiPainter& painter) {
  const auto canvases = Canvas::ActiveCanvasesInDrawOrder();
  for (Canvas* canvas : canvases) canvas->UpdateLayout();
  for (Canvas* canvas : canvases) canvas->VisitGraphics([&](Graphic& graphic) { graphic.Paint(painter); });
}

}  // namespace platform
