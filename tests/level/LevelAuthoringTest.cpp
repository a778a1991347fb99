// Building the level catalogue from the vehicle templates, and the grid generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>

#include "generic/CustomUtlity.h"
#include "level/GameManager.h"
#include "catalogue/LevelData.h"
#include "level/LevelGenerator.h"
#include "level/Vehicle.h"
#include "platform/core/Random.h"
#include "support/EngineFixture.h"

namespace {

using platform::GameObject;
using platform::Ref;
using platform::Vector3;
using ItemType = Generic::EnumClass::ItemType;

class CreateLevel : public testing_support::EngineFixture {
 protected:
  static constexpr std::uint64_t kSeed = 77;

  CreateLevel() : manager_(EmptyScene().CreateGameObject("GameManager").AddComponent<GameManager>()) {
    catalogue_ = static_cast<LevelData*>(&assets_.Add("data/AuthoringLevels", std::make_unique<LevelData>()));
    manager_._levelData = catalogue_;
    manager_.perLevelItemCount = 4;
    // Leftovers of an earlier run that the command must replace.
    Levels stale;
    stale.items.emplace_back();
    manager_._levelList.levels = {stale, stale, stale};
    catalogue_->levelsList->levels = {stale};
  }

  // Templates with a Vehicle each and an icon of their own, so that a mixed-up icon shows.
  void AddTemplates(int count) {
    for (int n = 0; n < count; ++n) {
      const std::string name = "Model" + std::to_string(n);
      GameObject& made = assets_.AddTemplate("authoring/" + name, {{"name", name}, {"components", {{{"type", "Vehicle"}}}}});
      auto& icon = static_cast<platform::Sprite&>(assets_.Add("authoring/icon" + std::to_string(n), std::make_unique<platform::Sprite>()));
      made.GetComponent<Vehicle>()->vehicleImage = &icon;
      manager_.vehicleList_prefab.emplace_back(&made);
    }
    original_ = manager_.vehicleList_prefab;
  }

  // The order that CustomUtlity::Shuffle gives the authored list for kSeed.
  std::vector<Ref<GameObject>> ShuffledOriginal() {
    std::vector<Ref<GameObject>> expected = original_;
    platform::Random::Seed(kSeed);
    CustomUtlity::Shuffle(expected);
    return expected;
  }

  void Run() {
    platform::Random::Seed(kSeed);
    manager_.CreateLevel();
  }

  GameManager& manager_;
  LevelData* catalogue_ = nullptr;
  std::vector<Ref<GameObject>> original_;
};

void ExpectSameLevels(const std::vector<Levels>& a, const std::vector<Levels>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].items.size(), b[i].items.size()) << "level " << i;
    for (std::size_t j = 0; j < a[i].items.size(); ++j) {
      const Items_data& x = a[i].items[j];
      const Items_data& y = b[i].items[j];
      EXPECT_EQ(x.itemType, y.itemType);
      EXPECT_EQ(x.itemPrefab.get(), y.itemPrefab.get());
      EXPECT_EQ(x.itemTotalCount, y.itemTotalCount);
      EXPECT_EQ(x.itemImage.get(), y.itemImage.get());
    }
  }
}

TEST_F(CreateLevel, ModelsAreDealtInTurnFromPositionOneAndComeBackAfterEveryOther) {
  AddTemplates(7);
  manager_.levelCount = 4;
  Run();

  const auto& templates = manager_.vehicleList_prefab;
  ASSERT_EQ(templates, ShuffledOriginal()) << "the shuffled order stays in the controller's list";
  // Two models in each of the first two levels, three in the next: six models, then round again.
  const std::vector<std::vector<int>> expected = {{1, 2}, {3, 4}, {5, 6, 1}, {2, 3, 4}};
  const auto& levels = manager_._levelList.levels;
  ASSERT_EQ(levels.size(), expected.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    std::vector<int> models;
    for (const Items_data& entry : levels[i].items) {
      const int t = static_cast<int>(entry.itemType);
      models.push_back(t);
      EXPECT_EQ(entry.itemPrefab.get(), templates[t].get()) << "the template at position t has model t";
      EXPECT_EQ(entry.itemImage.get(), templates[t]->GetComponent<Vehicle>()->vehicleImage.get());
      EXPECT_TRUE(entry.item_list.empty());
    }
    EXPECT_EQ(models, expected[i]) << "level " << i;
  }
  EXPECT_EQ(levels[0].items[0].itemType, ItemType::type0);
  ASSERT_TRUE(catalogue_->levelsList.has_value());
  ExpectSameLevels(catalogue_->levelsList->levels, levels);
}

TEST_F(CreateLevel, LaterLevelsAskForMoreInBusierStreetsWithLookalikesOnlyLate) {
  AddTemplates(33);
  manager_.levelCount = 36;
  Run();

  const auto& levels = manager_._levelList.levels;
  ASSERT_EQ(levels.size(), 36u);
  EXPECT_EQ(levels.front().items.size(), 2u);
  EXPECT_EQ(levels.front().items[0].itemTotalCount, 4) << "the first level asks for perLevelItemCount of each";
  EXPECT_FALSE(levels.front().lookalikeFillers);
  EXPECT_TRUE(levels.back().lookalikeFillers);
  for (std::size_t i = 1; i < levels.size(); ++i) {
    const Levels& before = levels[i - 1];
    const Levels& level = levels[i];
    EXPECT_GE(level.items.size(), before.items.size()) << "level " << i;
    EXPECT_LE(level.items.size(), 4u) << "the task bar holds four";
    EXPECT_GE(level.items[0].itemTotalCount, before.items[0].itemTotalCount) << "level " << i;
    EXPECT_GE(level.fillerCount, before.fillerCount) << "level " << i;
    EXPECT_GE(level.lookalikeFillers, before.lookalikeFillers) << "once allowed, lookalikes stay";
    std::set<ItemType> models;
    for (const Items_data& entry : level.items) models.insert(entry.itemType);
    EXPECT_EQ(models.size(), level.items.size()) << "level " << i << " asks for a model twice";
  }
  // The first level's streets are lively already, and the junctions hold only so
  // much more: the last are a quarter busier again.
  EXPECT_GE(4 * levels.back().fillerCount, 5 * levels.front().fillerCount);
  EXPECT_GT(levels.back().items.size() * levels.back().items[0].itemTotalCount,
            levels.front().items.size() * levels.front().items[0].itemTotalCount * 3);
}

TEST_F(CreateLevel, NoLevelsEmptiesBothCataloguesAndOnlyReshuffles) {
  AddTemplates(5);
  manager_.levelCount = 0;
  catalogue_->levelsList.reset();  // an asset whose stored catalogue was absent
  Run();

  EXPECT_TRUE(manager_._levelList.levels.empty());
  ASSERT_TRUE(catalogue_->levelsList.has_value());
  EXPECT_TRUE(catalogue_->levelsList->levels.empty());
  EXPECT_EQ(manager_.vehicleList_prefab, ShuffledOriginal());
}

// What one run of the generator left in the scene, read back from the clones.
struct Grid {
  std::vector<Vector3> walls;    // children of the generator, in creation order
  std::vector<Vector3> players;  // at the top level
  std::vector<std::string> strays;  // clones anywhere else
};

class GenerateLevel : public testing_support::EngineFixture {
 protected:
  GenerateLevel()
      : wall_(assets_.AddTemplate("authoring/wall", {{"name", "Wall"}})),
        player_(assets_.AddTemplate("authoring/player", {{"name", "Player"}})) {}

  Grid Run(int width, int height, std::uint64_t seed) {
    platform::Scene& scene = EmptyScene();
    GameObject& holder = scene.CreateGameObject("Generator");
    holder.transform().SetPosition({100, 0, 50});  // clone positions are world positions, not offsets from it
    auto& generator = holder.AddComponent<LevelGenerator>();
    generator.width = width;
    generator.height = height;
    generator.wall = &wall_;
    generator.player = &player_;
    platform::Random::Seed(seed);
    Step();  // the start step generates
    nextDraw_ = platform::Random::value();

    Grid grid;
    for (const auto& object : scene.objects()) {
      GameObject* parent = object->transform().parent() ? &object->transform().parent()->gameObject() : nullptr;
      if (object->name() == "Wall(Clone)" && parent == &holder) grid.walls.push_back(object->transform().position());
      else if (object->name() == "Player(Clone)" && !parent) grid.players.push_back(object->transform().position());
      else if (object.get() != &holder) grid.strays.push_back(object->name());
    }
    return grid;
  }

  // The draw that follows `cells` draws from `seed`: equal to nextDraw_ when the
  // generator drew exactly once per cell.
  static float DrawAfter(std::uint64_t seed, int cells) {
    platform::Random::Seed(seed);
    for (int i = 0; i < cells; ++i) platform::Random::value();
    return platform::Random::value();
  }

  GameObject& wall_;
  GameObject& player_;
  float nextDraw_ = 0;
};

// Cells in x-major order (x outer, z inner) of a width x height grid, as positions at height y.
std::vector<Vector3> Cells(const std::vector<float>& xs, const std::vector<float>& zs, float y) {
  std::vector<Vector3> cells;
  for (float x : xs)
    for (float z : zs) cells.emplace_back(x, y, z);
  return cells;
}

struct GridCase {
  const char* name;
  int width, height;
  std::vector<float> xs, zs;  // cell offsets along each axis
};

TEST_F(GenerateLevel, CellsAreTwoApartCentredOnTheOriginWithBothBoundsIncluded) {
  const std::vector<GridCase> cases = {
      {"0 x 0 is the single cell at the origin", 0, 0, {0}, {0}},
      {"odd width 5: x = 0, 2, 4 offset by -2.5", 5, 0, {-2.5f, -0.5f, 1.5f}, {0}},
      {"even 4 x 2 includes x = 4 and z = 2", 4, 2, {-2, 0, 2}, {-1, 1}},
      {"negative width visits nothing", -1, 3, {}, {-1.5f, 0.5f}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Vector3> wallCells = Cells(c.xs, c.zs, 1.0f);
    const std::vector<Vector3> playerCells = Cells(c.xs, c.zs, 1.25f);  // a quarter unit above the walls
    const int cellCount = static_cast<int>(wallCells.size());
    std::set<std::pair<float, float>> wallsSeen;
    int allWallRuns = 0, playerRuns = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      const Grid grid = Run(c.width, c.height, seed);
      ASSERT_TRUE(grid.strays.empty()) << "a clone outside its place: " << grid.strays.front();
      EXPECT_EQ(nextDraw_, DrawAfter(seed, cellCount)) << "one draw per cell, seed " << seed;
      // Every wall on a cell of the grid, at most one clone per cell.
      std::set<std::pair<float, float>> taken;
      for (const Vector3& at : grid.walls) {
        ASSERT_NE(std::find(wallCells.begin(), wallCells.end(), at), wallCells.end()) << at.x << ", " << at.y << ", " << at.z;
        EXPECT_TRUE(taken.emplace(at.x, at.z).second);
        wallsSeen.emplace(at.x, at.z);
      }
      if (cellCount == 0) {
        EXPECT_TRUE(grid.walls.empty() && grid.players.empty());
        continue;
      }
      if (static_cast<int>(grid.walls.size()) == cellCount) {
        EXPECT_TRUE(grid.players.empty()) << "every cell is a wall: no player, seed " << seed;
        ++allWallRuns;
        continue;
      }
      ASSERT_EQ(grid.players.size(), 1u) << "seed " << seed;
      ++playerRuns;
      // The player takes the first non-wall cell in x-major order.
      const auto cell = std::find(playerCells.begin(), playerCells.end(), grid.players[0]);
      ASSERT_NE(cell, playerCells.end());
      const std::size_t index = static_cast<std::size_t>(cell - playerCells.begin());
      EXPECT_FALSE(taken.count({cell->x, cell->z})) << "the player shares a cell with a wall";
      for (std::size_t before = 0; before < index; ++before)
        EXPECT_TRUE(taken.count({wallCells[before].x, wallCells[before].z})) << "cell " << before << " before the player is no wall";
    }
    if (cellCount == 0) continue;
    EXPECT_EQ(wallsSeen.size(), static_cast<std::size_t>(cellCount)) << "over 60 seeds every cell is a wall at least once";
    EXPECT_GT(playerRuns, 0);
    if (cellCount == 1) {
      EXPECT_GT(allWallRuns, 0) << "the single cell becomes a wall with chance 0.3";
    }
  }
}

TEST_F(GenerateLevel, AboutThreeCellsInTenBecomeWalls) {
  int walls = 0, cells = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    walls += static_cast<int>(Run(10, 10, seed).walls.size());
    cells += 36;
  }
  const double share = static_cast<double>(walls) / cells;
  EXPECT_GT(share, 0.24);
  EXPECT_LT(share, 0.36);
}

}  // namespace
