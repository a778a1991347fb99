#pragma once
// The level list: a button in the HUD opens a panel with the daily town ("Today",
// its streak and best) and every level finished so far with its best stars and
// time. A row starts a replay of its level; "Back to level N" returns to the
// player's place in the catalogue. The rows scroll by whole rows with a drag when
// more are listed than fit.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/LevelResult.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutController.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Text.h"

class GameManager;

class LevelListMenu : public platform::Component, public platform::LayoutController, public platform::PointerHandler {
 public:
  platform::Ref<platform::Button> openButton;
  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::Button> closeArea;  // the dimmed town around the card
  platform::Ref<platform::Button> todayButton;
  platform::Ref<platform::Text> todayText;
  platform::Ref<platform::Button> backButton;  // shown during a replay or the daily town
  platform::Ref<platform::Text> backText;
  platform::Ref<platform::GameObject> rowTemplate;  // a Button with a Text below it
  platform::Ref<platform::Text> emptyText;          // shown while no level is finished
  float rowHeight = 64;                             // canvas units, spacing included

  static void DescribeFields(platform::FieldList<LevelListMenu>& fields);

  void Start() override;
  // Back (Escape, a phone's Back) closes the list.
  void Update() override;
  void ArrangeLayout() override;
  unsigned HandledPointerEvents() const override;
  void OnBeginDrag(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;

  void Open();
  void Close();
  bool isOpen() const;
  // The level indices listed, in order; and the first one in view.
  const std::vector<std::int32_t>& listedLevels() const { return listed_; }
  std::size_t firstShown() const { return first_; }
  std::size_t shownCount() const { return shown_; }

  // "★★☆  1:05": stars lit and unlit, and a time in minutes and seconds.
  static std::string StarsAndTime(std::int32_t stars, std::int32_t milliseconds);

 private:
  static void ShowToday(platform::Text& text, const std::optional<LevelResult>& best, std::int32_t streak);
  void FillRows();
  void FillToday();
  void Replay(std::int32_t levelIndex);
  void PlayToday();
  void BackToPlace();
  GameManager* Game() const;

  std::vector<std::int32_t> listed_;
  std::vector<platform::Ref<platform::GameObject>> rows_;
  std::size_t first_ = 0;
  std::size_t shown_ = 0;
  float stepPixels_ = 0;
  float dragCarry_ = 0;
};
