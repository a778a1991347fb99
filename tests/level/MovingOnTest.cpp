// Completing a level moves play on: the next level's models start from zero, in the
// same write as the level index; a level reloaded halfway keeps what was found.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PlayTown.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using level_test::ItemType;
using level_test::PlayTown;

class MovingOn : public PlayTown {
 protected:
  void FindAllOf(ItemType type) {
    for (Item* item : VehiclesOf(type)) TapVehicle(*item);
  }
};

// The town's catalogue: level 0 asks for type0 x2 and type1 x1, level 1 for type2 x1.
struct MoveOnCase {
  const char* what;
  int level;
  std::map<std::string, int> storedBefore;
  std::vector<ItemType> found;
  int nextLevel;
  std::map<std::string, int> storedAfter;
};

class MovingOnCases : public MovingOn, public ::testing::WithParamInterface<MoveOnCase> {};

TEST_P(MovingOnCases, StoresTheNextIndexWithItsModelsAtZero) {
  const MoveOnCase& c = GetParam();
  platform::PlayerPrefs::SetInt("currentLevel", c.level);
  for (const auto& [model, count] : c.storedBefore) StoreFound(model, count);
  LoadSpreadOut();
  for (ItemType type : c.found) FindAllOf(type);
  ASSERT_FLOAT_EQ(platform::Time::timeScale(), 0) << "the level is complete";
  EXPECT_EQ(StoredLevel(), c.nextLevel);
  for (const auto& [model, count] : c.storedAfter) EXPECT_EQ(Found(model), count) << model;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, MovingOnCases,
    ::testing::Values(
        // type2 was found in an earlier round; level 1 must ask for it again.
        MoveOnCase{"Next", 0, {{"type2", 1}}, {ItemType::type0, ItemType::type1}, 1,
                   {{"type0", 2}, {"type1", 1}, {"type2", 0}}},
        // Past the last level: the first opens with nothing found, not complete at once.
        MoveOnCase{"Wrap", 1, {{"type0", 2}, {"type1", 1}}, {ItemType::type2}, 0,
                   {{"type0", 0}, {"type1", 0}, {"type2", 1}}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(MovingOn, AfterTheWrapTheFirstLevelHasItsVehiclesToFindAgain) {
  platform::PlayerPrefs::SetInt("currentLevel", 1);
  StoreFound("type0", 2);
  StoreFound("type1", 1);
  LoadSpreadOut();
  FindAllOf(ItemType::type2);
  Load();  // what Next does: the scene again, on the stored level
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1) << "the first level does not open complete";
  EXPECT_EQ(VehiclesOf(ItemType::type0).size(), 2u);
  EXPECT_EQ(VehiclesOf(ItemType::type1).size(), 1u);
}

TEST_F(MovingOn, AReloadHalfwayKeepsTheCountsAndSpawnsOnlyWhatIsLeft) {
  LoadSpreadOut();
  TapVehicle(*VehiclesOf(ItemType::type0).at(0));
  ASSERT_EQ(Found("type0"), 1);
  Load();
  EXPECT_EQ(Found("type0"), 1);
  EXPECT_EQ(StoredLevel(), 0);
  EXPECT_EQ(VehiclesOf(ItemType::type0).size(), 1u);
  EXPECT_EQ(VehiclesOf(ItemType::type1).size(), 1u);
}

// Passes reads and single writes to the test's store; refuses every batch, as a full
// disk would, and keeps what it was asked to write.
class RefusingStore final : public platform::PlayerPrefsService {
 public:
  explicit RefusingStore(platform::PlayerPrefsService& inner) : inner_(inner) {}
  bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
  int GetInt(std::string_view key, int defaultValue) const override { return inner_.GetInt(key, defaultValue); }
  void SetInt(std::string_view key, int value) override { inner_.SetInt(key, value); }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return inner_.GetString(key, defaultValue);
  }
  void SetString(std::string_view key, std::string_view value) override { inner_.SetString(key, value); }
  void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
  void DeleteAll() override { inner_.DeleteAll(); }
  bool WriteBatch(const platform::PreferenceBatch& batch) override {
    refused.push_back(batch);
    return false;
  }
  std::vector<platform::PreferenceBatch> refused;

 private:
  platform::PlayerPrefsService& inner_;
};

TEST_F(MovingOn, WhenTheStoreRefusesTheWriteNeitherTheIndexNorTheCountsChange) {
  StoreFound("type2", 1);
  LoadSpreadOut();
  FindAllOf(ItemType::type0);
  RefusingStore refusing(*store_);
  platform::ScopedService<platform::PlayerPrefsService> scope(refusing);
  FindAllOf(ItemType::type1);

  ASSERT_EQ(refusing.refused.size(), 1u);
  std::map<std::string, int> asked;
  for (const auto& write : refusing.refused[0].writes()) asked[write.key] = std::get<int>(write.value);
  // The level's best result is part of the same write.
  for (const char* part : {"best.level0.stars", "best.level0.ms", "best.level0.wrong"})
    EXPECT_EQ(asked.erase(part), 1u) << part;
  EXPECT_EQ(asked, (std::map<std::string, int>{{"currentLevel", 1}, {"type2ItemCount", 0}}));
  EXPECT_EQ(StoredLevel(), 0);
  EXPECT_EQ(Found("type2"), 1);
  EXPECT_EQ(Found("type1"), 1) << "the find itself is stored on its own, before the level moves on";
}

}  // namespace
