#pragma once
// What the play scene loads: the player's place in the catalogue (the stored
// level index), a replay of a level already played, or the daily town. Stored,
// so that a restart in the middle of a replay goes on with it. A replay and the
// daily town count their finds under keys of their own ("replay.", "today."),
// so that the place in the catalogue keeps its finds.
#include <cstdint>
#include <string>

#include "catalogue/LevelListClass.h"

class PlayChoice {
 public:
  static constexpr const char* key = "playChoice";
  static constexpr const char* todayDayKey = "playChoice.day";  // the day whose town Today was started on
  static constexpr std::int32_t CurrentPlace = -1;
  static constexpr std::int32_t Today = -2;

  // The stored choice: a level index to replay, Today or CurrentPlace (also when none is stored).
  static std::int32_t Stored();
  // The prefix of the found-count keys while playing `choice`.
  static std::string CountScope(std::int32_t choice);

  // Each stores the choice at once, with the finds of the level to play at zero.
  static void ChooseReplay(std::int32_t levelIndex, const Levels& level);
  static void ChooseToday(const Levels& level, std::int32_t day);
  // Whether the daily town under way was started on `day`: one left over from an
  // earlier day starts again from zero on the new day's town.
  static bool TodayStartedOn(std::int32_t day);
  static void ChooseCurrentPlace();
};
