/*
 * Creates the task cards and writes progress, results and captions into the HUD's texts and
 * images. element_List links the parts: CreateElement appends to it, CleanElements empties it, and
 * both count updates and flying icons find their card through FirstElementOf.
 */
#include "hud/UIManager.h"

#include <algorithm>
#include <string>

#include "audio/GameFeedback.h"

#include "hud/ImageMove.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace {
constexpr int GameSceneIndex = 0;
}

void UIManager::Start() {
  levelCompletePanel->SetActive(false);
  NextBtn->onClick.AddListener([] {
    GameFeedback::NextPressed();
    platform::SceneManager::LoadScene(GameSceneIndex);
  });
}

void UIManager::LevelCompletePanelActive() { levelCompletePanel->SetActive(true); }

void UIManager::CreateElement(const Items_data& a_item, std::string_view modelName, std::string_view modelNameId) {
  // The prefab must carry an Element, as its values are set at once.
  platform::GameObject& clone = platform::Instantiate(*element_prefab, &element_prefab_parent->transform());
  Element& element = clone.GetComponent<Element>()->SetElementValues(a_item.itemType, a_item.itemImage,
                                                                      a_item.ItemCurrentCount(), a_item.itemTotalCount);
  // Without a model name the caption is left as the prefab has it.
  if (!modelName.empty()) element.SetName(std::string(modelName), std::string(modelNameId));
  element_List.emplace_back(element);
}

void UIManager::CleanElements() {
  if (element_List.empty()) return;
  for (const auto& element : element_List)
    if (element) platform::Destroy(element->gameObject());
  // Clearing at once keeps later lookups from finding cards that are about to go.
  element_List.clear();
}

// If two cards share a type, only the one created first is updated.
void UIManager::SetElementCurrentCount(Generic::EnumClass::ItemType a_type, std::int32_t value) {
  // The level controller only asks for models it has elements for; any other is ignored.
  if (Element* element = FirstElementOf(a_type)) element->SetCurrentValue(value);
}

void UIManager::UpdateProgressUI(std::int32_t currentCount, std::int32_t totalCount) {
  currentCount_Text->text = std::to_string(currentCount);
  totalCount_Text->text = std::to_string(totalCount);
  // 3 of 4 fills 0.75 and 5 of 4 is held at 1; a total of zero or less skips the division.
  fillUpImage->fillAmount = totalCount <= 0 ? 1.0f
                                            : std::clamp(static_cast<float>(currentCount) / static_cast<float>(totalCount),
                                                         0.0f, 1.0f);
}

void UIManager::SetLevelNumber(std::int32_t levelNumber) {
  const std::string number = std::to_string(levelNumber);
  for (platform::Text* text : {levelNumber_Text.get(), panelLevel_Text.get()}) {
    if (!text) continue;
    text->SetLiteral("Level " + number);
    text->SetLocalized("hud.level", {{"number", number}});
  }
}

void UIManager::SetTodayCaption() {
  for (platform::Text* text : {levelNumber_Text.get(), panelLevel_Text.get()}) {
    if (!text) continue;
    text->SetLiteral("Today");
    text->SetLocalized("hud.today");
  }
}

namespace {
std::string MinutesAndSeconds(float seconds) {
  // Fractions are dropped and negatives become 0: 65.9 gives "1:05".
  const auto whole = static_cast<int>(std::max(seconds, 0.0f));
  const std::string secs = std::to_string(whole % 60);
  return std::to_string(whole / 60) + ":" + (secs.size() < 2 ? "0" + secs : secs);
}
}  // namespace

void UIManager::ShowLevelResult(std::int32_t stars, float seconds, std::int32_t wrongTaps) {
  // With stars at 2, indices 0 and 1 are lit and the rest unlit. This runs before the summary
  // check, so the stars are coloured even without that text.
  for (std::size_t i = 0; i < panelStars.size(); ++i)
    if (panelStars[i]) panelStars[i]->color = static_cast<std::int32_t>(i) < stars ? starLitColor : starUnlitColor;
  if (!panelSummary_Text) return;
  const std::string time = MinutesAndSeconds(seconds), wrong = std::to_string(wrongTaps);
  panelSummary_Text->SetLiteral("Time " + time + ", " + wrong + (wrongTaps == 1 ? " wrong tap" : " wrong taps"));
  panelSummary_Text->SetLocalized(wrongTaps == 1 ? "panel.summary_one" : "panel.summary", {{"time", time}, {"wrong", wrong}});
}

void UIManager::ShowBestResult(const std::optional<LevelResult>& earlierBest, bool newBest) {
  if (!panelBest_Text) return;
  // No earlier best means a first finish, so any old line is blanked.
  if (!earlierBest) {
    panelBest_Text->SetLiteral("");
    return;
  }
  const LevelResult& best = *earlierBest;
  // Stored in milliseconds: 75900 becomes 75.9 and reads "1:15".
  const std::string time = MinutesAndSeconds(static_cast<float>(best.milliseconds) / 1000);
  const std::string wrong = std::to_string(best.wrongTaps);
  const std::string before = time + ", " + wrong + (best.wrongTaps == 1 ? " wrong tap" : " wrong taps");
  panelBest_Text->SetLiteral(newBest ? "New best! (was " + before + ")" : "Best " + before);
  // Exactly one wrong tap selects the singular wording, so a new best over such a play uses
  // "panel.new_best_one".
  const std::string id = std::string(newBest ? "panel.new_best" : "panel.best") + (best.wrongTaps == 1 ? "_one" : "");
  panelBest_Text->SetLocalized(id, {{"time", time}, {"wrong", wrong}});
}

void UIManager::ShowFloatingCar(const platform::Ref<platform::Sprite>& img, Generic::EnumClass::ItemType type) {
  // Without an element of the model there is nowhere to fly to: no icon.
  Element* element = FirstElementOf(type);
  if (!element) return;
  // Both checks come before Instantiate, so no icon is created that could not be sent off.
  auto* targetRect = element->GetComponent<platform::RectTransform>();
  if (!targetRect) return;

  const platform::Vector3 pointer = platform::Input::mousePosition();
  const platform::Vector3 tapPoint = camera_ui->ScreenToWorldPoint(platform::Vector3(pointer.x, pointer.y, 0));
  platform::GameObject& icon = platform::Instantiate(*ImagePrefab, &ImageParent->transform());
  // x and y follow the tap, while z comes from the parent, so the icon starts at its parent's
  // depth.
  icon.transform().SetPosition(platform::Vector3(tapPoint.x, tapPoint.y, ImageParent->transform().position().z));
  icon.GetComponent<ImageMove>()->SetProperty(img, *targetRect);
}

// Empty references in the list are skipped.
Element* UIManager::FirstElementOf(Generic::EnumClass::ItemType type) const {
  for (const auto& element : element_List)
    if (element && element->_itemType == type) return element.get();
  return nullptr;
}
