/*
 * Runs a panel that lists the levels with a stored result, plus today's town and a way back to the
 * current place. Opening it rebuilds the texts and rows from the stored results; the layout pass
 * then shows the window of rows that starts at first_, and dragging moves that window by whole
 * rows. Replay, PlayToday and BackToPlace each record a play choice and then load the game scene.
 */
#include "level/LevelListMenu.h"

#include <algorithm>
#include <cmath>

#include "audio/GameFeedback.h"
#include "level/DailyTown.h"
#include "level/GameManager.h"
#include "level/LevelResults.h"
#include "level/PlayChoice.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace {
constexpr int GameSceneIndex = 0;
const char* const kLitStar = "\u2605";
const char* const kUnlitStar = "\u2606";
}  // namespace

// Whole seconds, rounded down, with negative times shown as zero: 2 stars and 65400 ms give two
// lit stars, one unlit and "1:05".
std::string LevelListMenu::StarsAndTime(std::int32_t stars, std::int32_t milliseconds) {
  std::string text;
  for (std::int32_t k = 0; k < 3; ++k) text += k < stars ? kLitStar : kUnlitStar;
  const std::int32_t seconds = std::max(milliseconds, 0) / 1000;
  const std::string secs = std::to_string(seconds % 60);
  return text + "  " + std::to_string(seconds / 60) + ":" + (secs.size() < 2 ? "0" : "") + secs;
}

// May return null; the callers check for it.
GameManager* LevelListMenu::Game() const { return platform::FindObjectOfType<GameManager>(); }

void LevelListMenu::Start() {
  if (panel) panel->SetActive(false);
  if (openButton) openButton->onClick.AddListener([this] { isOpen() ? Close() : Open(); });
  if (closeArea) closeArea->onClick.AddListener([this] { Close(); });
  if (todayButton) todayButton->onClick.AddListener([this] { PlayToday(); });
  if (backButton) backButton->onClick.AddListener([this] { BackToPlace(); });
}

void LevelListMenu::Update() {
  if (isOpen() && platform::Input::GetKeyDown(platform::Key::Back)) Close();
}

// The panel's active state is the only record of being open, so without a panel the menu counts as
// closed.
bool LevelListMenu::isOpen() const { return panel && panel->activeSelf(); }

// The contents are filled before the panel appears, so results stored since the last opening show
// at once.
void LevelListMenu::Open() {
  GameFeedback::ButtonPressed();
  FillToday();
  FillRows();
  if (panel) panel->SetActive(true);
}

void LevelListMenu::Close() {
  if (panel) panel->SetActive(false);
}

void LevelListMenu::FillToday() {
  const std::int32_t today = DailyTown::Today();
  const std::int32_t streak = DailyTown::Streak(today);
  if (todayText) ShowToday(*todayText, LevelResults::Best(LevelResults::DayKey(today)), streak);

  const GameManager* game = Game();
  const bool away = PlayChoice::Stored() != PlayChoice::CurrentPlace;
  // Offered only when the stored choice is something other than the current place and a game
  // exists.
  if (backButton) backButton->gameObject().SetActive(away && game);
  const std::string number = std::to_string(GameManager::CurrentLevelIndex() + 1);
  if (backText) {
    backText->SetLiteral("Back to level " + number);
    backText->SetLocalized("list.back", {{"number", number}});
  }
}

// One pattern per case, so that a translation words the streak its own way.
void LevelListMenu::ShowToday(platform::Text& text, const std::optional<LevelResult>& best, std::int32_t streak) {
  const std::string days = std::to_string(streak);
  // The case completes the string id: a streak of 0 with no result gives "list.today_new", a
  // streak of 1 with a result gives "list.today_best_streak_one".
  const char* count = streak <= 0 ? "new" : streak == 1 ? "streak_one" : "streak";
  std::string english = streak <= 0 ? "new streak" : streak == 1 ? "streak 1 day" : "streak " + days + " days";
  platform::StringTable::Arguments arguments{{"days", days}};
  if (best) {
    arguments.emplace_back("result", StarsAndTime(best->stars, best->milliseconds));
    // The result is read back from the arguments here, before the next line moves them away.
    text.SetLiteral("Today  " + arguments.back().second + "   " + english);
    text.SetLocalized(std::string("list.today_best_") + count, std::move(arguments));
  } else {
    text.SetLiteral("Today   " + english);
    text.SetLocalized(std::string("list.today_") + count, std::move(arguments));
  }
}

void LevelListMenu::FillRows() {
  for (const auto& row : rows_)
    if (row) platform::Destroy(*row);
  rows_.clear();
  listed_.clear();
  // Each refill starts again at the top of the list.
  first_ = 0;
  const GameManager* game = Game();
  const auto levelCount = game ? static_cast<std::int32_t>(game->_levelList.levels.size()) : 0;
  for (std::int32_t index = 0; index < levelCount && rowTemplate; ++index) {
    const auto best = LevelResults::Best(LevelResults::CatalogueKey(index));
    // Levels without a result get no row, so a row's position is not its level index. Results for
    // indices 0 and 4 give two rows, captioned as levels 1 and 5, and listed_ holds 0 and 4.
    if (!best) continue;
    platform::GameObject& row = platform::Instantiate(*rowTemplate, &transform());
    if (auto* caption = row.GetComponentInChildren<platform::Text>(true)) {
      const std::string number = std::to_string(index + 1), result = StarsAndTime(best->stars, best->milliseconds);
      caption->SetLiteral("Level " + number + "   " + result);
      caption->SetLocalized("list.row", {{"number", number}, {"result", result}});
    }
    // The index is captured by value, so each button keeps its own level after the loop moves on.
    if (auto* button = row.GetComponent<platform::Button>()) button->onClick.AddListener([this, index] { Replay(index); });
    rows_.emplace_back(row);
    listed_.push_back(index);
  }
  // Also shown when there is no game or no row template, since nothing is listed then.
  if (emptyText) emptyText->gameObject().SetActive(listed_.empty());
}

void LevelListMenu::ArrangeLayout() {
  const auto* own = GetComponent<platform::RectTransform>();
  shown_ = 0;
  if (!own || rows_.empty()) return;
  const platform::Rect area = own->ScreenRect();
  stepPixels_ = rowHeight * own->scaleFactor();
  if (stepPixels_ <= 0) return;
  // At least one row is shown even if the area is lower than a row. An area of 500 pixels with a
  // step of 120 fits 4.
  const auto fitting = static_cast<std::size_t>(std::max(1.0f, std::floor(area.height / stepPixels_)));
  shown_ = std::min(rows_.size(), fitting);
  // Keeps the last page full when the area grows or rows go. shown_ never exceeds the row count,
  // so the unsigned subtraction cannot wrap.
  first_ = std::min(first_, rows_.size() - shown_);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    platform::GameObject& row = *rows_[i];
    const bool shown = i >= first_ && i < first_ + shown_;
    row.SetActive(shown);
    if (!shown) continue;
    auto* rect = row.GetComponent<platform::RectTransform>();
    // Screen y points up, so rows are counted down from the area's upper edge. The step sets the
    // spacing while the row's own height sets its size.
    const float top = area.y + area.height - static_cast<float>(i - first_) * stepPixels_;
    const float height = rect->sizeDelta.y * own->scaleFactor();
    rect->PlaceAt(platform::Rect{area.x, top - height, area.width, height});
  }
}

unsigned LevelListMenu::HandledPointerEvents() const {
  return static_cast<unsigned>(platform::PointerEvent::BeginDrag) | static_cast<unsigned>(platform::PointerEvent::Drag);
}

// Drops the part of a row left over from the previous drag.
void LevelListMenu::OnBeginDrag(platform::PointerEventData& /*eventData*/) { dragCarry_ = 0; }

void LevelListMenu::OnDrag(platform::PointerEventData& eventData) {
  // The step is set by ArrangeLayout. Without a positive one the loops below would not end.
  if (stepPixels_ <= 0) return;
  // Pushing the list up (y up) brings later rows into view.
  dragCarry_ += eventData.delta.y;
  // Movement short of a full row is carried to the next event: with a step of 40, two moves of 30
  // scroll one row and leave 20.
  while (dragCarry_ >= stepPixels_) {
    dragCarry_ -= stepPixels_;
    ++first_;
  }
  while (dragCarry_ <= -stepPixels_) {
    dragCarry_ += stepPixels_;
    // first_ is unsigned, so going below zero would wrap to a huge index.
    if (first_ > 0) --first_;
  }
  // Scrolling down is limited here, once, after the loops; a list that fits whole stays at 0.
  first_ = std::min(first_, rows_.size() > shown_ ? rows_.size() - shown_ : 0);
}

void LevelListMenu::Replay(std::int32_t levelIndex) {
  const GameManager* game = Game();
  if (!game || levelIndex < 0 || levelIndex >= static_cast<std::int32_t>(game->_levelList.levels.size())) return;
  GameFeedback::NextPressed();
  // The choice is recorded before the load is requested, here and in the two methods below.
  PlayChoice::ChooseReplay(levelIndex, game->_levelList.levels[static_cast<std::size_t>(levelIndex)]);
  platform::SceneManager::LoadScene(GameSceneIndex);
}

void LevelListMenu::PlayToday() {
  const GameManager* game = Game();
  if (!game) return;
  GameFeedback::NextPressed();
  // The day is read once, so the level and the day passed with it agree even if midnight falls
  // between the calls.
  const std::int32_t today = DailyTown::Today();
  PlayChoice::ChooseToday(DailyTown::LevelOf(today, game->_levelList, game->perLevelItemCount), today);
  platform::SceneManager::LoadScene(GameSceneIndex);
}

// Needs no game, as no level is looked up.
void LevelListMenu::BackToPlace() {
  GameFeedback::NextPressed();
  PlayChoice::ChooseCurrentPlace();
  platform::SceneManager::LoadScene(GameSceneIndex);
}
