/*
 * Puts the play choice and the zeroed find counts of the level it starts into one preference
 * batch, so that both reach PlayerPrefs in a single write.
 */
#include "level/PlayChoice.h"

#include <utility>

#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceBatch.h"

namespace {

void Store(std::int32_t choice, const Levels* level, platform::PreferenceBatch batch = {}) {
  batch.SetInt(PlayChoice::key, choice);
  if (level)
    for (const Items_data& entry : level->items) entry.ResetCountIn(batch, PlayChoice::CountScope(choice));
  platform::PlayerPrefs::WriteBatch(batch);
}

}  // namespace

std::int32_t PlayChoice::Stored() { return platform::PlayerPrefs::GetInt(key, CurrentPlace); }

std::string PlayChoice::CountScope(std::int32_t choice) {
  // Tested before the sign, because Today is -2 and would otherwise get the empty prefix that
  // CurrentPlace has.
  if (choice == Today) return "today.";
  return choice >= 0 ? "replay." : "";
}

void PlayChoice::ChooseReplay(std::int32_t levelIndex, const Levels& level) { Store(levelIndex, &level); }

void PlayChoice::ChooseToday(const Levels& level, std::int32_t day) {
  // The day travels in the same batch as the choice, so TodayStartedOn finds the day that belongs
  // to it.
  platform::PreferenceBatch batch;
  batch.SetInt(todayDayKey, day);
  Store(Today, &level, std::move(batch));
}

bool PlayChoice::TodayStartedOn(std::int32_t day) {
  return platform::PlayerPrefs::HasKey(todayDayKey) && platform::PlayerPrefs::GetInt(todayDayKey) == day;
}

void PlayChoice::ChooseCurrentPlace() { Store(CurrentPlace, nullptr); }
