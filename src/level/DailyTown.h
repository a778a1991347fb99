#pragma once
// The daily town: a level made from the date alone, so that everyone who plays on
// the same day gets the same models, counts and traffic, with no network. Days
// are counted from 1970-01-01 (day 0). Also keeps the streak of days in a row on
// which the daily town was finished.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/LevelListClass.h"
#include "platform/store/PreferenceBatch.h"

class DailyTown {
 public:
  static constexpr const char* lastDayKey = "daily.lastDay";
  static constexpr const char* streakKey = "daily.streak";

  // The day of a "YYYY-MM-DD" date; none for any other text or a date that does not exist.
  static std::optional<std::int32_t> ParseDate(std::string_view text);
  static std::string DateText(std::int32_t day);

  // The day set by SetToday (the --date option), else the local calendar's.
  static std::int32_t Today();
  static void SetToday(std::optional<std::int32_t> day);

  // The level of `day`, its models drawn from those the catalogue asks for, as hard
  // as a level of the catalogue's middle stretch; `firstCount` of each model in the
  // easiest such level. Empty when the catalogue names no model.
  static Levels LevelOf(std::int32_t day, const LevelListClass& catalogue, std::int32_t firstCount);
  // Seeds the shared random source for the day's traffic.
  static std::uint64_t TrafficSeed(std::int32_t day);

  // Days in a row up to `today` on which the daily town was finished; 0 when the
  // last one was before yesterday.
  static std::int32_t Streak(std::int32_t today);
  // Adds the writes that count `day` as played to `batch`.
  static void RecordPlayed(std::int32_t day, platform::PreferenceBatch& batch);
};
