#pragma once
// How much an authored level asks of the player, by its index: the first levels
// ask for two models among light traffic, later ones for up to four models, more
// of each, in busier streets where lookalikes of the wanted models drive too.
// tools/make_content.py builds the shipped catalogue on the same curve.
#include <cstdint>

class LevelDifficulty {
 public:
  // The task bar has room for this many entries.
  static constexpr std::int32_t MostEntries = 4;
  static constexpr std::int32_t LookalikesFromLevel = 15;

  std::int32_t entryCount = 0;     // models asked for
  std::int32_t countPerEntry = 0;  // vehicles of each model to find
  std::int32_t fillerCount = 0;    // filler spawn passes
  bool lookalikeFillers = false;

  // Level `levelIndex` (0 is the first) when the first level asks for `firstCount` of each model.
  static LevelDifficulty Of(std::int32_t levelIndex, std::int32_t firstCount);
};
