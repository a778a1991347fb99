#pragma once
// The best result of every level played, in the preference store: three integers
// a level under keys of its own ("best.level7.stars", ".ms", ".wrong"). Levels of
// the catalogue are keyed by index, the daily town by its day.
#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/LevelResult.h"
#include "platform/store/PreferenceBatch.h"

class LevelResults {
 public:
  struct Recorded {
    std::optional<LevelResult> earlierBest;  // stored before this play
    bool newBest = false;                    // this play beat it
  };

  static std::string CatalogueKey(std::int32_t levelIndex);
  static std::string DayKey(std::int32_t day);

  // None before the level was first finished, or when a stored part is missing.
  static std::optional<LevelResult> Best(const std::string& levelKey);
  // Adds the writes of `result` to `batch` when it beats the stored best (or is the first).
  static Recorded Record(const std::string& levelKey, const LevelResult& result, platform::PreferenceBatch& batch);

 private:
  static std::string Key(const std::string& levelKey, const char* part);
};
