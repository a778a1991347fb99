#pragma once
// A line of text in a UI rectangle. With a text id the shown text comes from the
// string table, in the current language, when the object is made and whenever
// the language changes; without one (or with an id the table lacks) the literal
// text stays.
#include <string>

#include "platform/core/StringTable.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

class Scene;

class Text : public Graphic {
 public:
  std::string text;  // UTF-8
  float fontSize = 24;  // canvas units; drawn at fontSize times the canvas scale, in pixels
  TextAnchor alignment = TextAnchor::MiddleCenter;
  std::string textId;  // in the string table; empty for a literal text

  // Shows the text of `id` with its placeholders filled, now and after every
  // language change.
  void SetLocalized(std::string id, StringTable::Arguments arguments = {});
  // Shows a literal text that no language change replaces.
  void SetLiteral(std::string literal);
  // Looks the text up again in the current language.
  void Localize();
  // Localizes every text of the scene, hidden ones included: after a language change.
  static void LocalizeAll(const Scene& scene);

  void Awake() override { Localize(); }

  // Every text's size times `scale` (1 = as authored), for players who need larger text.
  static void SetSizeScale(float scale);
  static float sizeScale();

  static void DescribeFields(FieldList<Text>& fields);

  void Paint(UiPainter& painter) const override;

 private:
  StringTable::Arguments arguments_;
};

}  // namespace platform
