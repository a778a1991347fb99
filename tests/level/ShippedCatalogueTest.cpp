// The default catalogue as the game ships it: long enough to go on, and harder
// level by level on the same curve as the author tool's create-level.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "level/GameManager.h"
#include "level/LevelDifficulty.h"
#include "level/Vehicle.h"
#include "platform/content/SceneFile.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/navigation/recast/RecastNavigation.h"
#include "platform/tween/TweenSystem.h"
#include "support/EngineFixture.h"

namespace {

class ShippedCatalogue : public ::testing::Test {
 protected:
  ShippedCatalogue()
      : store_(platform::CreateMemoryPreferenceStore()),
        storeScope_(*store_),
        assets_(TOWNSPOT_DEFAULT_ASSETS),
        assetsScope_(assets_),
        navigationScope_(navigation_),
        engine_([this](int, platform::Scene& scene) {
          platform::SceneFile::LoadScene(assets_.root() / "scenes/main.json", scene, assets_);
        }, 1) {
    navigation_.AttachTo(engine_);
    engine_.LoadSceneNow(0);  // authored fields only: no frame runs, so no level loads
    game_ = engine_.activeScene().FindObjectOfType<GameManager>();
  }

  static std::string LookOf(const platform::Ref<platform::GameObject>& prefab) {
    return prefab->GetComponent<Vehicle>()->lookalikeGroup;
  }

  std::unique_ptr<platform::PlayerPrefsService> store_;
  platform::ScopedService<platform::PlayerPrefsService> storeScope_;
  platform::AssetLibrary assets_;
  platform::ScopedService<platform::AssetLibrary> assetsScope_;
  platform::RecastNavigation navigation_;
  platform::ScopedService<platform::NavigationService> navigationScope_;
  platform::TweenSystem tweens_;
  platform::ScopedService<platform::TweenService> tweenScope_{tweens_};
  platform::RecordingHaptics haptics_;
  platform::ScopedService<platform::HapticsService> hapticsScope_{haptics_};
  platform::Engine engine_;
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
