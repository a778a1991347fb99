/*
 * Checks how the level catalogue and the player's progress are kept in the preferences. The found
 * count of a model and the current level are single integer keys, while the whole catalogue is one
 * JSON text under "LevelData", written by SaveToJson and read back by FetchJson. Counts belong to
 * the model and not to the entry, so entries of different levels share them. Tests that touch
 * preferences first set up a TestPreferenceStore, and those on asset references also register an
 * AssetLibrary, through which ids become assets again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "generic/TestPreferenceStore.h"
#include "catalogue/EnumClass.h"
#include "level/GameManager.h"
#include "catalogue/Item.h"
#include "catalogue/LevelData.h"
#include "platform/content/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using Generic::EnumClass;
using ItemType = Generic::EnumClass::ItemType;
using platform::PlayerPrefs;

// Leaves the prefab, the image and item_list at their defaults, which the JSON tests expect as
// null, null and an empty list.
Items_data Entry(ItemType type, int total) {
  Items_data entry;
  entry.itemType = type;
  entry.itemTotalCount = total;
  return entry;
}

// Sets the items only; fillerCount and lookalikeFillers keep their defaults, seen as -1 and true
// in the stored text below.
Levels Level(std::vector<Items_data> items) {
  Levels level;
  level.items = std::move(items);
  return level;
}

TEST(ItemTypeNames, AreTheKeyTextsOfTheModelsAndNumbersOutsideTheRange) {
  // The number is one above the one in the name, because 0 is taken by none. This offset shows up
  // again in the stored JSON, where type249 is written as 250.
  EXPECT_EQ(static_cast<int>(ItemType::type0), 1);
  EXPECT_EQ(static_cast<int>(ItemType::type249), 250);
  struct Case {
    int value;
    const char* name;
  };
  // Covers both ends of the named range and the first value past each: 250 is still "type249",
  // while 251 and -1 come out as bare numbers.
  for (const Case& c : std::vector<Case>{{0, "none"}, {1, "type0"}, {11, "type10"}, {250, "type249"},
                                         {251, "251"}, {-1, "-1"}, {1000, "1000"}}) {
    EXPECT_EQ(Generic::ItemTypeName(static_cast<ItemType>(c.value)), c.name) << c.value;
  }
}

TEST(ItemCurrentCount, IsCreatedAsZeroUnderTheModelNameFollowedByItemCount) {
  struct Case {
    ItemType type;
    const char* key;
  };
  for (const Case& c : std::vector<Case>{{ItemType::type0, "type0ItemCount"},
                                         {ItemType::type3, "type3ItemCount"},
                                         {ItemType::none, "noneItemCount"},
                                         {static_cast<ItemType>(300), "300ItemCount"}}) {
    generic_test::TestPreferenceStore store;
    // This read has to come before the HasKey check, since reading a missing count is what creates
    // its key.
    EXPECT_EQ(Entry(c.type, 5).ItemCurrentCount(), 0) << c.key;
    ASSERT_TRUE(PlayerPrefs::HasKey(c.key)) << c.key;
    // The fallback of -1 differs from the expected 0, so a missing key cannot pass for a stored
    // zero.
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0) << c.key;
  }
}

TEST(ItemCurrentCount, IsSharedByEveryEntryOfTheSameModelInAnyLevel) {
  generic_test::TestPreferenceStore store;
  LevelListClass catalogue;
  catalogue.levels = {Level({Entry(ItemType::type7, 3), Entry(ItemType::type8, 3)}), Level({Entry(ItemType::type7, 1)})};
  PlayerPrefs::SetInt("type7ItemCount", 2);

  // The 2 was written under the key directly and is read through an entry of the second level, so
  // no entry holds a count of its own.
  EXPECT_EQ(catalogue.levels[1].items[0].ItemCurrentCount(), 2);
  catalogue.levels[0].items[0].SetItemCurrentCount(9);  // above its total: stored unchanged
  EXPECT_EQ(catalogue.levels[1].items[0].ItemCurrentCount(), 9);
  // Type8 sits in the same level as the type7 entry just written, and its count must not move.
  EXPECT_EQ(catalogue.levels[0].items[1].ItemCurrentCount(), 0);
}

TEST(CurrentLevelIndex, StartsAtZeroOnAFirstRunAndKeepsWhatIsWritten) {
  generic_test::TestPreferenceStore store;
  // Reading comes first on purpose: it is this call that writes the key checked on the next line.
  EXPECT_EQ(GameManager::CurrentLevelIndex(), 0);
  EXPECT_TRUE(PlayerPrefs::HasKey("currentLevel"));
  EXPECT_EQ(PlayerPrefs::GetInt("currentLevel", -1), 0);
  GameManager::SetCurrentLevelIndex(42);
  EXPECT_EQ(PlayerPrefs::GetInt("currentLevel"), 42);
  EXPECT_EQ(GameManager::CurrentLevelIndex(), 42);
}

class LevelDataJson : public ::testing::Test {
 protected:
  // A member, so the store is in place before the test body runs; gtest builds a new fixture for
  // each test.
  generic_test::TestPreferenceStore store_;
};

TEST_F(LevelDataJson, IsOneCompactObjectInDeclarationOrder) {
  LevelData data;
  // A new LevelData already holds a catalogue, otherwise reaching through the optional here would
  // be undefined. The second level is empty to show that its items are written as [] and not left
  // out.
  data.levelsList->levels = {Level({Entry(ItemType::type0, 2), Entry(ItemType::type249, 1)}), Level({})};
  data.SaveToJson();
  // The text is compared whole, so a renamed, reordered or added field fails here, as does added
  // white space. Stored texts are read back by these names.
  EXPECT_EQ(PlayerPrefs::GetString("LevelData"),
            R"({"levels":[{"items":[)"
            R"({"itemType":1,"itemPrefab":null,"itemTotalCount":2,"itemImage":null,"item_list":[]},)"
            R"({"itemType":250,"itemPrefab":null,"itemTotalCount":1,"itemImage":null,"item_list":[]}],)"
            R"("fillerCount":-1,"lookalikeFillers":true},)"
            R"({"items":[],"fillerCount":-1,"lookalikeFillers":true}]})");
}

TEST_F(LevelDataJson, ALevelStoredBeforeLevelsHadTheirOwnTrafficReadsAsTheOldDefault) {
  // The first level lacks both traffic fields. The second sets them to values unlike the defaults,
  // so a reader that ignored them would be caught.
  PlayerPrefs::SetString("LevelData", R"({"levels":[{"items":[]},{"items":[],"fillerCount":40,"lookalikeFillers":false}]})");
  LevelData data;
  data.FetchJson();
  ASSERT_TRUE(data.levelsList.has_value());
  const auto& levels = data.levelsList->levels;
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].fillerCount, Levels::FillToTotalVehicleCount);
  EXPECT_TRUE(levels[0].lookalikeFillers);
  EXPECT_EQ(levels[1].fillerCount, 40);
  EXPECT_FALSE(levels[1].lookalikeFillers);
}

TEST_F(LevelDataJson, RoundTripGivesBackTheSameLevelsEntriesModelsAndTotals) {
  LevelData saved;
  saved.levelsList->levels = {Level({Entry(ItemType::type4, 3), Entry(ItemType::none, 0)}),
                              Level({Entry(ItemType::type100, 7)})};
  saved.SaveToJson();

  LevelData fetched;
  // Three levels beforehand against two stored: merging or appending instead of replacing would
  // leave a different number.
  fetched.levelsList->levels = {Level({Entry(ItemType::type1, 1)}), Level({}), Level({})};  // replaced whole
  fetched.FetchJson();
  ASSERT_TRUE(fetched.levelsList.has_value());
  const auto& levels = fetched.levelsList->levels;
  ASSERT_EQ(levels.size(), 2u);
  ASSERT_EQ(levels[0].items.size(), 2u);
  ASSERT_EQ(levels[1].items.size(), 1u);
  EXPECT_EQ(levels[0].items[0].itemType, ItemType::type4);
  EXPECT_EQ(levels[0].items[0].itemTotalCount, 3);
  EXPECT_EQ(levels[0].items[1].itemType, ItemType::none);
  EXPECT_EQ(levels[1].items[0].itemType, ItemType::type100);
  EXPECT_EQ(levels[1].items[0].itemTotalCount, 7);
  EXPECT_FALSE(levels[1].items[0].itemPrefab);
  EXPECT_TRUE(levels[1].items[0].item_list.empty());
}

TEST_F(LevelDataJson, FetchWithNothingStoredLeavesNoCatalogue) {
  LevelData data;
  data.levelsList->levels = {Level({Entry(ItemType::type0, 1)})};
  data.FetchJson();
  // A missing key clears the optional even though a level was set before, so callers must test
  // levelsList before using it.
  EXPECT_FALSE(data.levelsList.has_value());
}

TEST_F(LevelDataJson, TextThatIsNotACatalogueThrowsAContentErrorAndKeepsTheCatalogue) {
  LevelData data;
  data.levelsList->levels = {Level({Entry(ItemType::type2, 4)})};
  // The texts fail at different depths: cut-off JSON, no JSON, an array at the top, a number in
  // place of the level list, a word for a number, and an image reference that resolves to nothing.
  for (const char* text : {"{\"levels\":[", "not json", "[1,2]", R"({"levels":5})",
                           R"({"levels":[{"items":[{"itemType":"car"}]}]})",
                           R"({"levels":[{"items":[{"itemImage":"@sprites/nothing"}]}]})"}) {
    PlayerPrefs::SetString("LevelData", text);
    try {
      data.FetchJson();
      // Records the failure without leaving the loop, so the remaining texts are still tried.
      ADD_FAILURE() << "no error for " << text;
    } catch (const platform::ContentError& error) {
      EXPECT_NE(std::string(error.what()).find("LevelData"), std::string::npos) << error.what();
    }
    // Even when the error arises deep inside an item, the old catalogue must be whole. The asserts
    // stop the test before the optional or the vector is read out of range.
    ASSERT_TRUE(data.levelsList.has_value()) << text;
    ASSERT_EQ(data.levelsList->levels.size(), 1u) << text;
    EXPECT_EQ(data.levelsList->levels[0].items[0].itemType, ItemType::type2) << text;
  }
}

// References to assets are kept by id; vehicles of a running scene are not assets.
class LevelDataReferences : public LevelDataJson {
 protected:
  // Both assets are added from code, so no content files are needed under the temporary folder.
  // The library takes ownership of the sprite; icon_ and taxi_ only point at what it holds.
  LevelDataReferences() : assets_(std::filesystem::temp_directory_path()), scope_(assets_) {
    icon_ = static_cast<platform::Sprite*>(&assets_.Add("sprites/taxi", std::make_unique<platform::Sprite>()));
    taxi_ = &assets_.AddTemplate("vehicles/taxi", platform::Json::parse(R"({"name": "Taxi", "components": [{"type": "Item"}]})"));
  }
  platform::AssetLibrary assets_;
  // Declared after assets_, so it is built after the library it registers and destroyed before it.
  platform::ScopedService<platform::AssetLibrary> scope_;
  platform::Sprite* icon_ = nullptr;
  platform::GameObject* taxi_ = nullptr;
};

TEST_F(LevelDataReferences, AreWrittenAsAssetIdsOrNullAndRestoredToTheSameAssets) {
  platform::Engine engine([](int, platform::Scene&) {}, 1);
  platform::Scene& scene = engine.LoadEmptyScene();
  // A live component of a running scene, in contrast to the template taxi_, which has an asset id.
  Item& spawned = scene.CreateGameObject("Taxi(Clone)").AddComponent<Item>();

  LevelData saved;
  Items_data entry = Entry(ItemType::type5, 2);
  entry.itemPrefab = taxi_;
  entry.itemImage = icon_;
  entry.item_list = {&spawned};
  saved.levelsList->levels = {Level({entry})};
  saved.SaveToJson();
  // Type5 is written as 6, the two assets as "@" plus their id, and the spawned vehicle as null,
  // since it has no id to be found by later.
  EXPECT_EQ(PlayerPrefs::GetString("LevelData"),
            R"({"levels":[{"items":[{"itemType":6,"itemPrefab":"@vehicles/taxi","itemTotalCount":2,)"
            R"("itemImage":"@sprites/taxi","item_list":[null]}],"fillerCount":-1,"lookalikeFillers":true}]})");

  LevelData fetched;
  fetched.FetchJson();
  ASSERT_TRUE(fetched.levelsList.has_value());
  const Items_data& back = fetched.levelsList->levels.at(0).items.at(0);
  // Pointers are compared, so an equal but separate copy of the asset would fail.
  EXPECT_EQ(back.itemPrefab.get(), taxi_);
  EXPECT_EQ(back.itemImage.get(), icon_);
  // The null keeps its place: one vehicle saved gives a list of one empty reference, not an empty
  // list.
  ASSERT_EQ(back.item_list.size(), 1u);
  EXPECT_FALSE(back.item_list[0]);
}

}  // namespace
