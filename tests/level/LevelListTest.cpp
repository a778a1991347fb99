/*
 * Plays the shipped town by queued taps, drags and key presses to check the level list, replays
 * from it, the daily town and the results stored for each. Most tests open the list from its HUD
 * button, tap a row or a button, let the scene reload, and then read captions, find counts and the
 * stored play choice. Finds and results sit in the preference store, so they last across the
 * reloads within a test, and the player's own place must come through a replay or a daily town
 * unchanged. Today's date and the count scope are static state, which the fixture resets when it
 * ends.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ShippedTown.h"
#include "hud/UIManager.h"
#include "level/DailyTown.h"
#include "level/LevelListMenu.h"
#include "level/LevelResults.h"
#include "level/PlayChoice.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace {

using level_test::ShippedTown;
using platform::Vector2;

// Plays the shipped town through taps on the HUD, the list and the town.
class LevelList : public ShippedTown {
 protected:
  // FindWanted stands each vehicle here before tapping the same screen point, so the tap does not
  // depend on where traffic has driven.
  static constexpr Vector2 kOpenTown{270, 420};

  // Both values are set through static calls and would outlive the fixture. Without the reset, a
  // later test could start on a fixed day or read counts under a scope left by this one.
  ~LevelList() override {
    DailyTown::SetToday(std::nullopt);
    Items_data::SetCountScope("");
  }

  // Looked up on each call, because a choice from the list reloads the scene and a reference kept
  // from before would belong to the old one. The result is dereferenced unchecked, so the scene
  // must hold a menu.
  LevelListMenu& menu() { return *scene().FindObjectOfType<LevelListMenu>(true); }
  std::string Text(const std::string& objectName) { return Object(objectName).GetComponent<platform::Text>()->text; }
  std::string Caption() { return Text("LevelNumber"); }
  bool PanelShown() { return Object("LevelCompletePanel").activeInHierarchy(); }
  void TapAndSettle(Vector2 at) {
    Tap(at);
    Step(2);  // a scene reload asked for in the tap's frame lands at its end
  }
  // A failed ASSERT inside a helper leaves only the helper; the calling test carries on with its
  // next line.
  void OpenList() {
    TapAndSettle(CentreOf("LevelListButton"));
    ASSERT_TRUE(menu().isOpen());
  }
  // Taps `count` wanted vehicles still to find (all of them by default), each stood alone in the open town.
  void FindWanted(std::size_t count = SIZE_MAX) {
    for (Item* vehicle : WantedVehicles()) {
      if (count == 0) return;
      // Vehicles already found are skipped without using up the count, so FindWanted(1) makes one
      // new find even when earlier finds are still in the list.
      if (!vehicle->gameObject().activeSelf()) continue;
      StandAlone(*vehicle, kOpenTown);
      Step();
      Tap(kOpenTown);
      --count;
    }
  }
  // Takes the zero-based index, while captions and the failure message add one. The index's
  // position in listedLevels() picks the row: with levels 0 and 3 listed, index 3 is at position 1
  // and the second row is tapped.
  void TapRowOf(std::int32_t levelIndex) {
    const auto& listed = menu().listedLevels();
    const auto at = std::find(listed.begin(), listed.end(), levelIndex);
    ASSERT_NE(at, listed.end()) << "level " << levelIndex + 1 << " is not listed";
    // Rows are created in listing order under the rows' area.
    std::vector<platform::GameObject*> rows;
    for (platform::Transform* child : menu().transform().children())
      if (child->gameObject().name().rfind("LevelRow", 0) == 0) rows.push_back(&child->gameObject());
    // The bounds-checked at() throws if fewer rows exist than levels are listed, instead of
    // reading past the end.
    TapAndSettle(rows.at(static_cast<std::size_t>(at - listed.begin()))
                     ->GetComponent<platform::RectTransform>()->ScreenRect().center());
  }
};

TEST_F(LevelList, AReplayFromTheListKeepsThePlayersPlaceAndItsFinds) {
  FindWanted();
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(Text("BestResult"), "") << "a first finish has no best to compare with";
  TapAndSettle(CentreOf("NextButton"));
  ASSERT_EQ(GameManager::CurrentLevelIndex(), 1);
  FindWanted(1);  // one find on level 2 before leaving it
  // The assertion below makes sure that the single find was of the level's first entry; the checks
  // after the replay rely on this model having a count of one.
  const Generic::EnumClass::ItemType foundModel = game()._currentLvl.items.front().itemType;
  ASSERT_EQ(Found(foundModel), 1);

  OpenList();
  ASSERT_EQ(menu().listedLevels(), std::vector<std::int32_t>{0});
  TapRowOf(0);
  EXPECT_FALSE(menu().isOpen());
  EXPECT_EQ(Caption(), "Level 1");
  EXPECT_EQ(PlayChoice::Stored(), 0);
  // Level 1 was finished a moment ago, yet its replay opens with nothing found: a replay counts
  // its finds apart from those of the player's own place.
  for (const Items_data& entry : game()._currentLvl.items) EXPECT_EQ(entry.ItemCurrentCount(), 0);
  FindWanted();
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(GameManager::CurrentLevelIndex(), 1) << "a replay does not move the player on";
  EXPECT_EQ(PlayChoice::Stored(), PlayChoice::CurrentPlace) << "finishing the replay ends it at once";
  EXPECT_NE(Text("BestResult"), "");

  // The replay has already put the stored choice back to CurrentPlace, so the reload behind Next
  // opens index 1, captioned "Level 2".
  TapAndSettle(CentreOf("NextButton"));
  EXPECT_EQ(Caption(), "Level 2");
  EXPECT_EQ(Found(foundModel), 1) << "level 2 keeps the find made before the replay";
  EXPECT_EQ(game()._uiManger->currentCount_Text->text, "1");
}

TEST_F(LevelList, BackFromAnUnfinishedReplayReturnsToThePlayersPlace) {
  FindWanted();
  TapAndSettle(CentreOf("NextButton"));
  OpenList();
  EXPECT_FALSE(Object("BackButton").activeSelf()) << "nothing to go back to while at the player's place";
  TapRowOf(0);
  FindWanted(1);
  OpenList();
  ASSERT_TRUE(Object("BackButton").activeSelf());
  // The replay runs index 0 while the player's place is still index 1, and the caption names that
  // place with one added.
  EXPECT_EQ(Text("BackCaption"), "Back to level 2");
  TapAndSettle(CentreOf("BackButton"));
  EXPECT_EQ(Caption(), "Level 2");
  EXPECT_EQ(GameManager::CurrentLevelIndex(), 1);
  // A tap on the card keeps the list open; one on the dimmed town around it closes it.
  OpenList();
  TapAndSettle(CentreOf("LevelListTitle"));
  EXPECT_TRUE(menu().isOpen());
  TapAndSettle({20, 20});
  EXPECT_FALSE(menu().isOpen());
  OpenList();
  input_.Queue(platform::InputEvent::KeyDown(platform::Key::Back));
  Step();
  EXPECT_FALSE(menu().isOpen()) << "Back closes the list";
}

TEST_F(LevelList, TodayIsTheSameTownForTheSameDateAndCountsTheStreak) {
  const std::int32_t day = DailyTown::ParseDate("2026-03-14").value();
  // Models and fillers are kept apart because the same date must repeat both, while another date
  // has to differ in only one of them.
  struct Town {
    std::vector<std::pair<int, int>> models;  // model, count
    std::vector<std::string> fillers;         // template names in spawn order
  };
  // Leaves the daily town open, so the caller can go on to play it. The fillers are read right
  // after the load, in spawn order, which makes the comparison sensitive to the order of the
  // random draws.
  auto playToday = [&]() {
    OpenList();
    TapAndSettle(CentreOf("TodayButton"));
    Town town;
    for (const Items_data& entry : game()._currentLvl.items)
      town.models.emplace_back(static_cast<int>(entry.itemType), entry.itemTotalCount);
    for (Item* filler : Fillers()) town.fillers.push_back(filler->gameObject().name());
    return town;
  };
  DailyTown::SetToday(day);
  const Town first = playToday();
  EXPECT_EQ(Caption(), "Today");
  ASSERT_GE(first.models.size(), 2u);
  EXPECT_FALSE(first.fillers.empty());
  EXPECT_EQ(GameManager::CurrentLevelIndex(), 0);
  FindWanted();
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(DailyTown::Streak(day), 1);
  EXPECT_TRUE(LevelResults::Best(LevelResults::DayKey(day)));
  EXPECT_FALSE(LevelResults::Best(LevelResults::CatalogueKey(0))) << "the daily town has its own result";
  TapAndSettle(CentreOf("NextButton"));
  EXPECT_EQ(Caption(), "Level 1");

  // The date has not changed and the town was already finished once, so this second visit must
  // build the same models, counts and filler order again.
  const Town again = playToday();
  EXPECT_EQ(again.models, first.models);
  EXPECT_EQ(again.fillers, first.fillers);

  DailyTown::SetToday(day + 1);
  const Town next = playToday();
  EXPECT_TRUE(next.models != first.models || next.fillers != first.fillers);
  FindWanted();
  EXPECT_EQ(DailyTown::Streak(day + 1), 2);
  OpenList();
  EXPECT_NE(Text("TodayCaption").find("streak 2 days"), std::string::npos) << Text("TodayCaption");
  TapAndSettle({20, 20});
  // The last finish was on day + 1. On day + 3 a whole day has gone by without one, so the streak
  // of two is broken. The list is closed and opened again so that its caption is read under the
  // new date.
  DailyTown::SetToday(day + 3);
  OpenList();
  EXPECT_NE(Text("TodayCaption").find("new streak"), std::string::npos) << Text("TodayCaption");
  TapAndSettle(CentreOf("BackButton"));  // leave the scene on the player's place
}

TEST_F(LevelList, NeighbouringDaysMakeDifferentTowns) {
  // A set drops equal towns, so its size is the number of different ones. Of 60 days at least 60 *
  // 9 / 10 = 54 must differ, which leaves room for six repeats.
  std::set<std::vector<std::pair<int, int>>> towns;
  constexpr int kDays = 60;
  for (int day = 20'000; day < 20'000 + kDays; ++day) {
    std::vector<std::pair<int, int>> town;
    for (const Items_data& entry : DailyTown::LevelOf(day, game()._levelList, game().perLevelItemCount).items)
      town.emplace_back(static_cast<int>(entry.itemType), entry.itemTotalCount);
    EXPECT_GE(town.size(), 2u);
    towns.insert(town);
  }
  EXPECT_GE(towns.size(), kDays * 9 / 10) << "models and counts repeat too often from day to day";
}

TEST_F(LevelList, ADailyTownLeftOverMidnightStartsAgainOnTheNewDaysTown) {
  const std::int32_t day = DailyTown::ParseDate("2026-07-09").value();
  DailyTown::SetToday(day);
  OpenList();
  TapAndSettle(CentreOf("TodayButton"));
  // One find makes the count differ from zero, so the zero expected after the date changes shows a
  // fresh start.
  FindWanted(1);
  ASSERT_EQ(game().currentCount, 1);
  DailyTown::SetToday(day + 1);
  engine_.LoadSceneNow(0);  // as a restart does: the stored choice is loaded again
  Step();
  EXPECT_EQ(Caption(), "Today");
  EXPECT_EQ(game().currentCount, 0) << "the finds of yesterday's town do not count in today's";
  TapAndSettle(CentreOf("LevelListButton"));
  TapAndSettle(CentreOf("BackButton"));
}

TEST_F(LevelList, ALongListScrollsByWholeRowsWithADrag) {
  // Levels are listed once they have a stored result, so twelve results written straight to the
  // store give a long list without playing twelve levels.
  for (std::int32_t level = 0; level < 12; ++level) {
    platform::PreferenceBatch batch;
    LevelResults::Record(LevelResults::CatalogueKey(level), {3, 20'000 + level * 1000, 0}, batch);
    platform::PlayerPrefs::WriteBatch(batch);
  }
  OpenList();
  ASSERT_EQ(menu().listedLevels().size(), 12u);
  const std::size_t shown = menu().shownCount();
  ASSERT_GE(shown, 3u);
  ASSERT_LT(shown, 12u);
  EXPECT_EQ(menu().firstShown(), 0u);
  // Drag the rows up by two and a half rows through the pointer (the first
  // few pixels only tell a drag from a tap).
  const Vector2 from = CentreOf("LevelListRows");
  // Row height is in the menu's own units, while pointer events are in screen pixels; the scale
  // factor converts one to the other.
  const float rowPixels = menu().rowHeight * menu().GetComponent<platform::RectTransform>()->scaleFactor();
  input_.Queue(platform::InputEvent::PointerDown(from));
  Step();
  for (int k = 1; k <= 10; ++k) {
    input_.Queue(platform::InputEvent::PointerMove(from + Vector2(0, rowPixels * 2.5f * k / 10)));
    Step();
  }
  input_.Queue(platform::InputEvent::PointerUp(from + Vector2(0, rowPixels * 2.5f)));
  Step();
  // Two and a half rows of travel scroll by two: the half row is dropped, so the list never rests
  // between rows.
  EXPECT_EQ(menu().firstShown(), 2u);
  EXPECT_TRUE(menu().isOpen()) << "a drag is not a tap on the row under it";
  EXPECT_EQ(PlayChoice::Stored(), PlayChoice::CurrentPlace);
  // Far past the end it stops at the last rows.
  for (int k = 0; k < 3; ++k) {
    input_.Queue(platform::InputEvent::PointerDown(from));
    Step();
    for (int s = 1; s <= 10; ++s) {
      // Each drag covers 0.8 * 10 = 8 rows, so three of them ask for 24 in a list of twelve. The
      // first row shown must stop at 12 - shown; with five rows visible that would be index 7.
      input_.Queue(platform::InputEvent::PointerMove(from + Vector2(0, rowPixels * 0.8f * s)));
      Step();
    }
    input_.Queue(platform::InputEvent::PointerUp(from + Vector2(0, rowPixels * 8)));
    Step();
  }
  EXPECT_EQ(menu().firstShown(), 12u - shown);
}

}  // namespace
