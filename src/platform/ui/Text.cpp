#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

namespace platform {

namespace {
float textSizeScale = 1.0f;
}  // namespace

void Text::SetSizeScale(float scale) { textSizeScale = scale > 0 ? scale : 1.0f; }

float Text::sizeScale() { return textSizeScale; }

void Text::Paint(UiPainter& painter) const {
  if (text.empty()) return;
  const auto* rect = GetComponent<RectTransform>();
  const float scale = (rect ? rect->scaleFactor() : 1.0f) * transform().lossyScale().y;
  painter.DrawText(DrawnRect(), text, fontSize * textSizeScale * scale, DrawnColor(), alignment);
}

}  // namespace platform
