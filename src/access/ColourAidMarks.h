#pragma once
// Colour aids: while the setting is on, the k-th task card of the level shows
// symbol k (RoofSymbol) in its "Symbol" text, and every vehicle of that card's
// model carries the same symbol on its roof. Follows the cards and vehicles of
// whatever level is shown, and the setting as it changes.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

class Element;
class Item;

class ColourAidMarks : public platform::Component {
 public:
  static constexpr const char* CardSymbolName = "Symbol";
  static constexpr const char* RoofMarkName = "RoofMark";

  void Update() override;

  static void DescribeFields(platform::FieldList<ColourAidMarks>&) {}

 private:
  static void MarkCard(Element& card, int symbol, bool on);
  static void MarkVehicle(Item& vehicle, int symbol, bool on);
};
