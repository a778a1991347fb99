/*
 * Reads and records a level's best result as three integers in the player preferences. Reads go
 * straight to the store, while Record only adds its writes to the caller's batch.
 */
#include "level/LevelResults.h"

#include "platform/store/PlayerPrefs.h"

std::string LevelResults::CatalogueKey(std::int32_t levelIndex) { return "level" + std::to_string(levelIndex); }

std::string LevelResults::DayKey(std::int32_t day) { return "day" + std::to_string(day); }

std::string LevelResults::Key(const std::string& levelKey, const char* part) {
  return "best." + levelKey + "." + part;
}

std::optional<LevelResult> LevelResults::Best(const std::string& levelKey) {
  using platform::PlayerPrefs;
  const std::string stars = Key(levelKey, "stars"), ms = Key(levelKey, "ms"), wrong = Key(levelKey, "wrong");
  // With one part missing the whole result counts as absent, and the next play is then recorded as
  // a first one.
  if (!PlayerPrefs::HasKey(stars) || !PlayerPrefs::HasKey(ms) || !PlayerPrefs::HasKey(wrong)) return std::nullopt;
  return LevelResult{PlayerPrefs::GetInt(stars), PlayerPrefs::GetInt(ms), PlayerPrefs::GetInt(wrong)};
}

LevelResults::Recorded LevelResults::Record(const std::string& levelKey, const LevelResult& result,
                                            platform::PreferenceBatch& batch) {
  Recorded recorded{Best(levelKey), false};
  if (recorded.earlierBest && !result.BetterThan(*recorded.earlierBest)) return recorded;
  // A first finish is stored as well, but newBest stays false because it beat nothing.
  recorded.newBest = recorded.earlierBest.has_value();
  batch.SetInt(Key(levelKey, "stars"), result.stars);
  batch.SetInt(Key(levelKey, "ms"), result.milliseconds);
  batch.SetInt(Key(levelKey, "wrong"), result.wrongTaps);
  return recorded;
}
