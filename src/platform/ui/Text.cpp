#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

namespace platform {

void Text::Paint(UiPainter& painter) const {
  if (text.empty()) return;
  const auto* rect = GetComponent<RectTransform>();
  const float scale = (rect ? rect->scaleFactor() : 1.0f) * transform().lossyScale().y;
  painter.DrawText(DrawnRect(), text, fontSize * scale, DrawnColor(), alignment);
}

}  // namespace platform
