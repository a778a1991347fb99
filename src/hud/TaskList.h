#pragma once
// Lays out the task cards of the level in a row (a rectangle wider than tall)
// (centred) or a column (taller than wide, from the top). Cards shrink together to fit them
// all, down to `minScale` of their authored size; past that the list shows as
// many whole cards as fit and a drag along it scrolls by cards. Lengths are
// canvas units; `spacing` shrinks with the cards.
#include <cstddef>
#include <vector>

#include "hud/Element.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/LayoutController.h"
#include "platform/ui/PointerHandler.h"

class TaskList : public platform::Component, public platform::LayoutController, public platform::PointerHandler {
 public:
  float spacing = 10;
  float minScale = 0.6f;

  static void DescribeFields(platform::FieldList<TaskList>& fields);

  void ArrangeLayout() override;

  // The share of its authored size each card is drawn at.
  float cardScale() const { return scale_; }
  // How many cards are shown, and the index of the first.
  std::size_t shownCount() const { return shown_; }
  std::size_t firstShown() const { return first_; }

  unsigned HandledPointerEvents() const override;
  void OnBeginDrag(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;

 private:
  std::vector<Element*> Cards() const;
  bool Vertical() const;

  float scale_ = 1.0f;
  std::size_t shown_ = 0;
  std::size_t first_ = 0;
  float cardStep_ = 0;    // pixels from one card to the next
  float dragCarry_ = 0;   // pixels dragged not yet turned into a whole card
};
