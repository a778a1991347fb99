/*
 * Keeps the shown string apart from its source: Paint reads only text, while textId and arguments_
 * stay behind so that Localize can rebuild it in another language. SetLiteral clears both, which
 * makes later Localize calls return early.
 */
#include "platform/ui/Text.h"

#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

namespace platform {

namespace {
// Shared by all texts and applied in Paint, so a change shows at the next paint and leaves
// fontSize alone.
float textSizeScale = 1.0f;
}  // namespace

// Zero, negative and NaN scales fall back to 1.
void Text::SetSizeScale(float scale) { textSizeScale = scale > 0 ? scale : 1.0f; }

float Text::sizeScale() { return textSizeScale; }

void Text::SetLocalized(std::string id, StringTable::Arguments arguments) {
  textId = std::move(id);
  arguments_ = std::move(arguments);
  Localize();
}

void Text::SetLiteral(std::string literal) {
  textId.clear();
  arguments_.clear();
  text = std::move(literal);
}

void Text::Localize() {
  if (textId.empty()) return;
  if (std::optional<std::string> found = StringTable::Lookup(textId, arguments_)) text = std::move(*found);
}

void Text::LocalizeAll(const Scene& scene) {
  for (Text* text : scene.FindObjectsOfType<Text>(true)) text->Localize();
}

void Text::Paint(UiPainter& painter) const {
  if (text.empty()) return;
  const auto* rect = GetComponent<RectTransform>();
  const float scale = (rect ? rect->scaleFactor() : 1.0f) * transform().lossyScale().y;
  // The painter draws a line too long for its box smaller (a translation, a
  // larger text size), so nothing spills.
  painter.DrawText(DrawnRect(), text, fontSize * textSizeScale * scale, DrawnColor(), alignment);
}

}  // namespace platform
