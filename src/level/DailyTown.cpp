/*
 * Derives a level and a traffic seed from a day number by fixed arithmetic, and keeps the streak
 * in the stored preferences. LevelOf seeds its own engine from the mixed day, then draws the
 * difficulty first and one model per entry after it; the same catalogue and first count give the
 * same level. Reordering, adding or dropping a draw changes the levels of all days. Streak reads
 * the store, while RecordPlayed only fills a batch that the caller must write.
 */
#include "level/DailyTown.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include "level/LevelDifficulty.h"
#include "platform/store/PlayerPrefs.h"

namespace {

// The daily level is as hard as one of these catalogue levels, chosen by the day.
constexpr std::int32_t kEasiestLevel = 4;
constexpr std::int32_t kHardestLevel = 23;

// Shared by the whole process; an empty value hands Today back to the clock.
std::optional<std::int32_t> todayOverride;

// A well-mixed 64-bit value of the day: nearby days give unrelated levels.
std::uint64_t Mix(std::uint64_t x) {
  // Each step can be undone modulo 2^64 (the multipliers are odd), so two different days never mix
  // to the same value. Changing a constant changes the daily levels.
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Draws from the engine's raw output only: the standard's distributions differ
// between library builds, and the level must not.
std::size_t Draw(std::mt19937_64& engine, std::size_t count) { return static_cast<std::size_t>(engine() % count); }

// Keeps the first entry with a template for each item type. The pointers lead into the catalogue,
// which must outlive them.
std::vector<const Items_data*> ModelsOf(const LevelListClass& catalogue) {
  std::vector<const Items_data*> models;
  for (const Levels& level : catalogue.levels)
    for (const Items_data& entry : level.items)
      if (entry.itemPrefab && std::none_of(models.begin(), models.end(),
                                           [&](const Items_data* m) { return m->itemType == entry.itemType; }))
        models.push_back(&entry);
  // Sorted by type, so that the order of levels in the catalogue does not affect which types a day
  // draws.
  std::sort(models.begin(), models.end(),
            [](const Items_data* a, const Items_data* b) { return a->itemType < b->itemType; });
  return models;
}

}  // namespace

std::optional<std::int32_t> DailyTown::ParseDate(std::string_view text) {
  int year = 0;
  unsigned month = 0, day = 0;
  char rest = 0;
  // sscanf needs a terminated string, which a string_view does not promise.
  const std::string copy(text);
  // The final %c catches leftovers: "2024-05-1x" converts four values instead of three and is
  // refused.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      std::sscanf(copy.c_str(), "%4d-%2u-%2u%c", &year, &month, &day, &rest) != 3)
    return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  // Refuses dates such as 2023-02-29.
  if (!date.ok()) return std::nullopt;
  // For example, 1970-02-01 gives 31.
  return static_cast<std::int32_t>(std::chrono::sys_days(date).time_since_epoch().count());
}

std::string DailyTown::DateText(std::int32_t day) {
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

std::int32_t DailyTown::Today() {
  if (todayOverride) return *todayOverride;
  // The player's own calendar day, not UTC's: the town changes at local midnight.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  // Going through the date's text turns the local calendar day into a day number with no time zone
  // arithmetic.
  return ParseDate(text).value_or(0);
}

void DailyTown::SetToday(std::optional<std::int32_t> day) { todayOverride = day; }

Levels DailyTown::LevelOf(std::int32_t day, const LevelListClass& catalogue, std::int32_t firstCount) {
  std::mt19937_64 engine(Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(day))));
  // Both ends count: 23 - 4 + 1 = 20, so a draw of 0 to 19 gives a level from 4 to 23.
  const auto stretch = static_cast<std::size_t>(kHardestLevel - kEasiestLevel + 1);
  const auto levelIndex = kEasiestLevel + static_cast<std::int32_t>(Draw(engine, stretch));
  const LevelDifficulty difficulty = LevelDifficulty::Of(levelIndex, firstCount);
  std::vector<const Items_data*> models = ModelsOf(catalogue);
  Levels level;
  level.fillerCount = difficulty.fillerCount;
  level.lookalikeFillers = difficulty.lookalikeFillers;
  // Stops early when the catalogue has fewer models than the difficulty asks for, which also keeps
  // Draw from dividing by zero.
  for (std::int32_t k = 0; k < difficulty.entryCount && !models.empty(); ++k) {
    const std::size_t pick = Draw(engine, models.size());
    Items_data entry = *models[pick];
    entry.item_list.clear();
    entry.itemTotalCount = difficulty.countPerEntry;
    level.items.push_back(std::move(entry));
    // Keeps a model from being asked for twice. The rest must stay in order, as later draws index
    // into it.
    models.erase(models.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return level;
}

std::uint64_t DailyTown::TrafficSeed(std::int32_t day) {
  // The second mixing gives the traffic a seed of its own, apart from the one LevelOf uses.
  return Mix(Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(day))));
}

std::int32_t DailyTown::Streak(std::int32_t today) {
  using platform::PlayerPrefs;
  if (!PlayerPrefs::HasKey(lastDayKey)) return 0;
  const std::int32_t last = PlayerPrefs::GetInt(lastDayKey);
  // Yesterday still counts, as today's town may yet be finished. With day 100 stored, the streak
  // holds on days 100 and 101 and is 0 on day 102.
  if (last != today && last != today - 1) return 0;
  return std::max(PlayerPrefs::GetInt(streakKey), 0);
}

void DailyTown::RecordPlayed(std::int32_t day, platform::PreferenceBatch& batch) {
  using platform::PlayerPrefs;
  const bool known = PlayerPrefs::HasKey(lastDayKey);
  // 0 is also a real day, so known must be checked along with it; otherwise a first finish on day
  // 1 would look like a second day in a row.
  const std::int32_t last = known ? PlayerPrefs::GetInt(lastDayKey) : 0;
  if (known && last == day) return;  // a second finish on the same day counts once
  // With day 100 and a streak of 5 stored, day 101 gives 6 and day 103 starts again at 1.
  const std::int32_t streak = known && last == day - 1 ? std::max(PlayerPrefs::GetInt(streakKey), 0) + 1 : 1;
  batch.SetInt(lastDayKey, day).SetInt(streakKey, streak);
}
