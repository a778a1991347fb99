#pragma once
// The HUD of the play scene, driven by the level controller: the task elements
// of the level, the progress bar, the flying icons and the level-complete panel.
// It makes no decisions about play.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hud/Element.h"
#include "catalogue/EnumClass.h"
#include "catalogue/Items_data.h"
#include "catalogue/LevelResult.h"
#include "platform/content/Asset.h"
#include "platform/ui/Button.h"
#include "platform/scene/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class UIManager : public platform::Component {
 public:
  platform::Ref<platform::Image> image;  // authored, not read
  platform::Ref<platform::GameObject> element_prefab;
  platform::Ref<platform::GameObject> element_prefab_parent;
  platform::Ref<platform::Image> fillUpImage;
  platform::Ref<platform::Text> currentCount_Text;
  platform::Ref<platform::Text> totalCount_Text;
  // "Level 7" in the HUD and on the level-complete panel; optional.
  platform::Ref<platform::Text> levelNumber_Text;
  platform::Ref<platform::Text> panelLevel_Text;
  // The panel's stars, lit from the first; and the line saying how they were earned. Optional.
  std::vector<platform::Ref<platform::Text>> panelStars;
  platform::Ref<platform::Text> panelSummary_Text;
  // The panel's line comparing the play with the best before it. Optional.
  platform::Ref<platform::Text> panelBest_Text;
  platform::Color starLitColor{1.0f, 0.76f, 0.1f, 1.0f};
  platform::Color starUnlitColor{0.84f, 0.86f, 0.9f, 1.0f};
  // The task elements of the level in creation order. The level controller
  // reads it; only UIManager changes it.
  std::vector<platform::Ref<Element>> element_List;

  void Start() override;

  void LevelCompletePanelActive();
  // `modelName` is the card's caption, the name of the model as the player reads it.
  void CreateElement(const Items_data& a_item, std::string_view modelName = {}, std::string_view modelNameId = {});
  void CleanElements();
  void SetElementCurrentCount(Generic::EnumClass::ItemType a_type, std::int32_t value);
  // The labels, and the bar filled to currentCount / totalCount (full when nothing is asked).
  void UpdateProgressUI(std::int32_t currentCount, std::int32_t totalCount);
  // `levelNumber` counts from 1.
  void SetLevelNumber(std::int32_t levelNumber);
  // The HUD's and the panel's level line ("Level 7", "Today").
  // The daily town's caption in place of a level number.
  void SetTodayCaption();
  void ShowLevelResult(std::int32_t stars, float seconds, std::int32_t wrongTaps);
  // "New best!" over an earlier best, else that best; nothing on a first finish.
  void ShowBestResult(const std::optional<LevelResult>& earlierBest, bool newBest);
  void ShowFloatingCar(const platform::Ref<platform::Sprite>& img, Generic::EnumClass::ItemType type);

  static void DescribeFields(platform::FieldList<UIManager>& fields);

 private:
  // The first element of the model in creation order, or nullptr.
  Element* FirstElementOf(Generic::EnumClass::ItemType type) const;

  platform::Ref<platform::GameObject> levelCompletePanel;
  platform::Ref<platform::Button> NextBtn;
  platform::Ref<platform::Camera> camera_ui;
  platform::Ref<platform::GameObject> ImagePrefab;
  platform::Ref<platform::RectTransform> ImageParent;
};
