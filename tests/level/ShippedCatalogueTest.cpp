// The default catalogue as the game ships it: long enough to go on, and harder
// level by level on the same curve as the author tool's create-level.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ShippedTown.h"
#include "level/GameManager.h"
#include "level/LevelDifficulty.h"
#include "level/Vehicle.h"

namespace {

// The shipped scene as the game wires it; the catalogue read is the authored one.
class ShippedCatalogue : public level_test::ShippedTown {
 protected:
  ShippedCatalogue() : game_(&game()) {}

  static std::string LookOf(const platform::Ref<platform::GameObject>& prefab) {
    return prefab->GetComponent<Vehicle>()->lookalikeGroup;
  }

  GameManager* game_ = nullptr;
};

TEST_F(ShippedCatalogue, HasThirtyLevelsOrMoreOnTheAuthoringCurve) {
  ASSERT_NE(game_, nullptr);
  const auto& levels = game_->_levelList.levels;
  ASSERT_GE(levels.size(), 30u);
  EXPECT_EQ(static_cast<std::size_t>(game_->levelCount), levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const LevelDifficulty expected = LevelDifficulty::Of(static_cast<std::int32_t>(i), game_->perLevelItemCount);
    const Levels& level = levels[i];
    ASSERT_EQ(static_cast<std::int32_t>(level.items.size()), expected.entryCount) << "level " << i;
    for (const Items_data& entry : level.items) EXPECT_EQ(entry.itemTotalCount, expected.countPerEntry) << "level " << i;
    EXPECT_EQ(level.fillerCount, expected.fillerCount) << "level " << i;
    EXPECT_EQ(level.lookalikeFillers, expected.lookalikeFillers) << "level " << i;
  }
  ASSERT_TRUE(game_->_levelData && game_->_levelData->levelsList);
  EXPECT_EQ(game_->_levelData->levelsList->levels.size(), levels.size());
}

// Keeping lookalikes out must leave the early levels traffic that still varies.
TEST_F(ShippedCatalogue, EveryLevelWithoutLookalikesHasDistinctModelsToFillItsStreets) {
  ASSERT_NE(game_, nullptr);
  std::set<std::string> groups;
  for (const auto& prefab : game_->vehicleList_prefab)
    if (!LookOf(prefab).empty()) groups.insert(LookOf(prefab));
  EXPECT_GE(groups.size(), 4u) << "the templates are sorted into lookalike groups";
  for (std::size_t i = 0; i < game_->_levelList.levels.size(); ++i) {
    const Levels& level = game_->_levelList.levels[i];
    if (level.lookalikeFillers) continue;
    std::set<std::string> wantedLooks, wantedNames;
    for (const Items_data& entry : level.items) {
      wantedLooks.insert(LookOf(entry.itemPrefab));
      wantedNames.insert(entry.itemPrefab->name());
    }
    int distinct = 0;
    for (const auto& prefab : game_->vehicleList_prefab)
      if (!wantedNames.count(prefab->name()) && (LookOf(prefab).empty() || !wantedLooks.count(LookOf(prefab))))
        ++distinct;
    EXPECT_GE(distinct, 8) << "level " << i;
  }
}

}  // namespace
