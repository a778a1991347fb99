/*
 * Computes a level's demands from its index alone, plus the first level's count. Index 20 with a
 * first count of 3 gives 4 entries, 3 + 2 = 5 vehicles each, 80 filler passes and lookalikes.
 */
#include "level/LevelDifficulty.h"

#include <algorithm>

namespace {

constexpr std::int32_t kLevelsPerExtraFind = 8;
constexpr std::int32_t kMostExtraFinds = 3;
constexpr std::int32_t kFirstFillers = 64;
constexpr std::int32_t kFillersAddedPerLevel = 2;
constexpr std::int32_t kMostFillers = 80;

std::int32_t EntriesAt(std::int32_t levelIndex) {
  if (levelIndex < 2) return 2;
  if (levelIndex < 12) return 3;
  return LevelDifficulty::MostEntries;
}

}  // namespace

LevelDifficulty LevelDifficulty::Of(std::int32_t levelIndex, std::int32_t firstCount) {
  // A negative index counts as the first level.
  const std::int32_t level = std::max(levelIndex, 0);
  LevelDifficulty difficulty;
  difficulty.entryCount = EntriesAt(level);
  difficulty.countPerEntry = firstCount + std::min(level / kLevelsPerExtraFind, kMostExtraFinds);
  // The cap is reached at index 8: 64 + 2 * 8 = 80.
  difficulty.fillerCount = std::min(kFirstFillers + kFillersAddedPerLevel * level, kMostFillers);
  difficulty.lookalikeFillers = level >= LookalikesFromLevel;
  return difficulty;
}
