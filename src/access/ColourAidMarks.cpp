/*
 * Gives each task card a symbol number by its position among the cards, then looks up each
 * vehicle's model in that order to put the same symbol on its roof. The numbering is rebuilt from
 * the HUD and game lists every frame, so nothing is remembered between levels. Cards need a
 * ready-made child to show the symbol, while vehicles get theirs created.
 */
#include "access/ColourAidMarks.h"

#include <algorithm>

#include "generic/AccessibilityPrefs.h"
#include "access/RoofSymbol.h"
#include "catalogue/Item.h"
#include "hud/Element.h"
#include "hud/UIManager.h"
#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/ui/Text.h"

namespace {

platform::GameObject* ChildNamed(platform::GameObject& parent, const char* name) {
  for (platform::Transform* child : parent.transform().children())
    if (child->gameObject().name() == name) return &child->gameObject();
  return nullptr;
}

// Highest top edge among the vehicle's own shapes, never below 0: a shape centred at y = 1 with
// height 0.5 gives 1.25. Shape rotation is not considered. The roof mark has its own renderer on a
// child object, so it does not count and cannot push itself higher each frame.
float RoofTop(const platform::GameObject& vehicle) {
  float top = 0;
  if (const auto* look = vehicle.GetComponent<platform::ShapeRenderer>())
    for (const platform::Shape& shape : look->shapes) top = std::max(top, shape.center.y + shape.size.y / 2);
  return top;
}

}  // namespace

void ColourAidMarks::Update() {
  const UIManager* hud = platform::FindObjectOfType<UIManager>();
  if (!hud) return;
  const bool on = AccessibilityPrefs::IsOn(AccessibilityPrefs::colourAids);
  std::vector<Generic::EnumClass::ItemType> models;
  for (const auto& card : hud->element_List) {
    if (!card) continue;
    // The size before the push is this card's number; empty entries are skipped above and use none
    // up.
    MarkCard(*card, static_cast<int>(models.size()), on);
    models.push_back(card->_itemType);
  }
  const GameManager* game = platform::FindObjectOfType<GameManager>();
  if (!game) return;
  for (const auto& vehicle : game->vehicle_List) {
    if (!vehicle) continue;
    // The first match wins: with cards for models A, B, A the cards show 0, 1 and 2, and every A
    // vehicle carries 0.
    const auto model = std::find(models.begin(), models.end(), vehicle->_type);
    if (vehicle->_type == Generic::EnumClass::ItemType::none || model == models.end()) continue;
    MarkVehicle(*vehicle, static_cast<int>(model - models.begin()), on);
  }
}

void ColourAidMarks::MarkCard(Element& card, int symbol, bool on) {
  platform::GameObject* mark = ChildNamed(card.gameObject(), CardSymbolName);
  if (!mark) return;
  if (auto* text = mark->GetComponent<platform::Text>()) text->text = RoofSymbol::Glyph(symbol);
  if (mark->activeSelf() != on) mark->SetActive(on);
}

// The mark is made the first time it is needed; its solids are set every frame
// it shows, since a vehicle's symbol may change from one level to the next.
void ColourAidMarks::MarkVehicle(Item& vehicle, int symbol, bool on) {
  platform::GameObject* mark = ChildNamed(vehicle.gameObject(), RoofMarkName);
  // While the setting is off, a vehicle that never had a mark gets none.
  if (!mark && !on) return;
  if (!mark) {
    mark = &vehicle.gameObject().scene().CreateGameObject(RoofMarkName, &vehicle.transform());
    mark->AddComponent<platform::ShapeRenderer>().castsShadow = false;
  }
  if (on) mark->GetComponent<platform::ShapeRenderer>()->shapes = RoofSymbol::RoofShapes(symbol, RoofTop(vehicle.gameObject()));
  if (mark->activeSelf() != on) mark->SetActive(on);
}
