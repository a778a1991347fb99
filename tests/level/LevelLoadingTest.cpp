/*
 * Checks what loading a level puts into the test town: HUD elements, a vehicle for each find still
 * missing, parked or driving fillers, and the completion check at the end. The load takes the
 * level index and the found counts from the store, so tests write those first. Tests that need
 * other templates, parkings or vehicle totals call Build, change the GameManager and then Step,
 * which runs the load; the others call Load. Where random draws decide the outcome, the assertions
 * state rules that hold for whichever vehicles are drawn, and some tests repeat them over several
 * seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "PlayTown.h"
#include "hud/Element.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using level_test::ItemType;
using level_test::PlayTown;
using platform::Vector3;

class LevelLoading : public PlayTown {
 protected:
  // Turns "CarA(Clone)" into "CarA". For a name without the suffix, find returns npos and substr
  // keeps the whole name.
  static std::string TemplateName(const Item& item) {
    std::string name = item.gameObject().name();
    return name.substr(0, name.find("(Clone)"));
  }
  // A filler is tagged none, whatever its template, while a wanted vehicle carries its model. That
  // tag is the only thing that tells the two apart here.
  std::vector<Item*> Fillers() { return VehiclesOf(ItemType::none); }
  // The tolerance is tiny, so a vehicle that has driven off no longer matches its starting point.
  // Compare positions right after the load, before running more frames.
  bool IsAt(const Item& item, const platform::GameObject& point) {
    return glm::distance(item.transform().position(), point.transform().position()) < 1e-4f;
  }
};

TEST_F(LevelLoading, TheStoredLevelGetsItsElementsItsMissingVehiclesAndFillersOfOtherTemplates) {
  // The level asks for two type0 and one type1. With one already found, two vehicles are left to
  // spawn, and of the eight passes at most six remain for fillers.
  StoreFound("type0", 1);  // one of the two car_a already found in an earlier run
  platform::LogCapture log;
  GameManager& game = Load();

  const auto info = log.Texts(platform::LogLevel::Debug);
  // The number after the underscores is how many levels the catalogue holds, two here; an empty
  // catalogue logs "__0".
  const auto catalogueLine = std::find(info.begin(), info.end(), "__2");
  ASSERT_NE(catalogueLine, info.end());
  ASSERT_NE(catalogueLine + 1, info.end());
  EXPECT_EQ(*(catalogueLine + 1), "2_8") << "wanted count, then totalVehicleCount, right after the catalogue line";

  ASSERT_EQ(hud().element_List.size(), 2u);
  EXPECT_EQ(hud().element_List[0]->_itemType, ItemType::type0);
  EXPECT_EQ(hud().element_List[0]->currentCount_text->text, "1");
  EXPECT_EQ(hud().element_List[1]->_itemType, ItemType::type1);

  // One car_a left to find, one car_b; each on the first point of a path, driving, under Traffic.
  ASSERT_EQ(game._currentLvl.items[0].item_list.size(), 1u);
  ASSERT_EQ(game._currentLvl.items[1].item_list.size(), 1u);
  EXPECT_EQ(game._vehicleName, (std::vector<std::string>{"CarA(Clone)", "CarB(Clone)"}));
  for (const Items_data& entry : game._currentLvl.items) {
    Item& item = *entry.item_list[0];
    EXPECT_EQ(item._type, entry.itemType);
    const Vehicle& vehicle = *item.GetComponent<Vehicle>();
    EXPECT_TRUE(vehicle.isMoveOnWake);
    const auto& points = vehicle.defaultPath->pathPoints;
    EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const auto& point) { return IsAt(item, *point); }))
        << "on a point of its path: the first, or the next free one when another vehicle stands there";
    EXPECT_EQ(item.transform().parent(), &Object("Traffic").transform());
  }
  EXPECT_EQ(game.vehicle_List[0], game._currentLvl.items[0].item_list[0]) << "wanted vehicles first, in entry order";

  // Fillers: never a wanted template, tagged none, up to the total of eight passes.
  const auto fillers = Fillers();
  // An upper bound, not an exact count, because a pass may end without placing a vehicle when no
  // free point is left.
  EXPECT_LE(fillers.size(), 6u);
  EXPECT_EQ(game.vehicle_List.size(), 2u + fillers.size());
  for (Item* filler : fillers) {
    EXPECT_NE(TemplateName(*filler), "CarA");
    EXPECT_NE(TemplateName(*filler), "CarB");
    EXPECT_EQ(filler->transform().parent(), &Object("Traffic").transform());
  }

  // The completion check ran once: a heavy pulse, and one second later the progress bar.
  EXPECT_EQ(haptics_.pulses(), (std::vector<platform::RecordingHaptics::RecordedPulse>{{6, false}}));
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
  // The count starts from the one stored find, and the total is the full 2 + 1 the level asks for,
  // not just what is left to spawn.
  EXPECT_EQ(game.currentCount, 1);
  EXPECT_EQ(game.totalCount, 3);
  Wait(1.0f);
  EXPECT_EQ(Object("Found").GetComponent<platform::Text>()->text, "1");
  EXPECT_EQ(Object("Wanted").GetComponent<platform::Text>()->text, "3");
}

// Whatever the draws, a parked filler stands still in a spot no other vehicle took,
// and a driving one starts on a spawn point towards a path connecting to that point's path.
class LevelLoadingWithSeed : public LevelLoading, public ::testing::WithParamInterface<int> {};

TEST_P(LevelLoadingWithSeed, ParkingSpotsAreUsedOnceAndDrivingFillersStartOnTheRoad) {
  // Seeded before the scene is built, so every draw made during the load follows from the test's
  // parameter.
  platform::Random::Seed(static_cast<std::uint64_t>(GetParam()));
  GameManager& game = Build();
  // Takes effect because the load runs only in the Step below. Forty passes are far more than the
  // two parking spots, so both should be filled whatever the seed.
  game.totalVehicleCount = 40;
  Step();

  std::set<const platform::GameObject*> spotsTaken;
  int driving = 0;
  for (Item* filler : Fillers()) {
    const Vehicle& vehicle = *filler->GetComponent<Vehicle>();
    // Stays null for a filler that stands on neither parking spot; such a filler is then held to
    // the rules for driving ones.
    const platform::GameObject* spot = nullptr;
    for (const char* name : {"Spot0", "Spot1"})
      if (IsAt(*filler, Object(name))) spot = &Object(name);
    if (spot) {
      EXPECT_FALSE(vehicle.isMoveOnWake) << "a parked vehicle is not started";
      EXPECT_TRUE(spotsTaken.insert(spot).second) << "spot used twice";
      continue;
    }
    ++driving;
    EXPECT_TRUE(vehicle.isMoveOnWake);
    const bool onSpawnPoint = std::any_of(game._spawnPoints.begin(), game._spawnPoints.end(),
                                          [&](const auto& point) { return IsAt(*filler, *point); });
    EXPECT_TRUE(onSpawnPoint);
  }
  EXPECT_EQ(spotsTaken.size(), 2u) << "forty passes leave no spot free";
  // A spot is removed from the list when it is used, which is what keeps two vehicles from sharing
  // one.
  EXPECT_EQ(game.parkings.size(), 0u);
  // Makes sure that the checks for driving fillers really ran and were not passed by default with
  // every filler parked.
  EXPECT_GT(driving, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LevelLoadingWithSeed, ::testing::Values(1, 2, 3, 42, 977));

TEST_F(LevelLoading, FillersTakeFreeSpawnPointsInCursorOrderAndDriveOnAlongTheirLane) {
  GameManager& game = Build();
  game.parkings.clear();  // every filler drives from the cursor
  // Three vehicles are wanted, so thirty passes are left for fillers, far more than the eight
  // spawn points can take.
  game.totalVehicleCount = 3 + 30;
  Step();

  const auto fillers = Fillers();
  ASSERT_EQ(game._spawnPoints.size(), 8u);
  ASSERT_GT(fillers.size(), 3u);
  EXPECT_LE(fillers.size() + 2, 8u) << "thirty passes, but only the points the two wanted cars left free";
  std::set<const platform::GameObject*> taken;
  std::size_t cursor = 0;
  for (Item* filler : fillers) {
    const auto at = std::find_if(game._spawnPoints.begin(), game._spawnPoints.end(),
                                 [&](const auto& point) { return IsAt(*filler, *point); });
    ASSERT_NE(at, game._spawnPoints.end()) << "on a spawn point";
    EXPECT_TRUE(taken.insert(at->get()).second) << "a point is taken once";
    const auto index = static_cast<std::size_t>(at - game._spawnPoints.begin());
    // The index may not go down from one filler to the next; as no point is taken twice, it in
    // fact rises each time. Fillers on points 2, 5 and 6 pass, while 5 followed by 2 fails.
    EXPECT_GE(index, cursor) << "in cursor order";
    cursor = index;
    const Vehicle& vehicle = *filler->GetComponent<Vehicle>();
    const auto& lane = vehicle.defaultPath->pathPoints;
    // The search is for the spawn point itself among the lane's points, so a path that merely
    // passes close by does not count.
    EXPECT_NE(std::find(lane.begin(), lane.end(), *at), lane.end()) << "drives on along the lane it stands on";
  }
  std::vector<Item*> wanted = VehiclesOf(ItemType::type0);
  for (Item* car : VehiclesOf(ItemType::type1)) wanted.push_back(car);
  for (const Item* car : wanted)
    for (const platform::GameObject* point : taken) EXPECT_FALSE(IsAt(*car, *point)) << "no filler on a wanted car";
}

TEST_F(LevelLoading, ATemplateThatCarriesAnItemKeepsThatOneWithItsModelOverwritten) {
  GameManager& game = Build();
  game.parkings.clear();
  // With a single template in the list, each filler pass can only pick this one, so the result
  // does not hang on the draws.
  game.vehicleList_prefab = {game.vehicleList_prefab[4]};  // car_e, authored with an Item of model 5
  game.totalVehicleCount = 3 + 4;
  Step();

  const auto fillers = Fillers();
  ASSERT_EQ(fillers.size(), 4u);
  for (Item* filler : fillers) {
    EXPECT_EQ(TemplateName(*filler), "CarE");
    EXPECT_EQ(filler->gameObject().GetComponents<Item>().size(), 1u);
  }
  // If the authored model survived, these fillers would be found under model 5 and could be taken
  // for wanted vehicles.
  EXPECT_TRUE(VehiclesOf(static_cast<ItemType>(5)).empty());
  // Wanted templates carry no Item: one is added.
  EXPECT_EQ(game._currentLvl.items[0].item_list[0]->gameObject().GetComponents<Item>().size(), 1u);
}

TEST_F(LevelLoading, WithNoMorePassesThanWantedVehiclesNoFillerIsSpawned) {
  GameManager& game = Build();
  // The level wants exactly three vehicles, so they use up the whole total. The parkings checked
  // below stay at two, as wanted vehicles do not take parking spots.
  game.totalVehicleCount = 3;
  Step();
  EXPECT_TRUE(Fillers().empty());
  EXPECT_EQ(game.vehicle_List.size(), 3u);
  EXPECT_EQ(game.parkings.size(), 2u);
}

TEST_F(LevelLoading, AnEntryAlreadyFoundGetsItsElementButNoVehicleAndItsTemplateNeverComesAsFiller) {
  StoreFound("type0", 2);
  GameManager& game = Build();
  game.parkings.clear();
  game.vehicleList_prefab = {game.vehicleList_prefab[0]};  // only car_a, the found model, for fillers
  // One car_b is still wanted, which leaves three filler passes. The only template is a model of
  // the level, so each pass must give up without spawning instead of falling back on it.
  game.totalVehicleCount = 1 + 3;
  Step();

  ASSERT_EQ(hud().element_List.size(), 2u);
  EXPECT_EQ(hud().element_List[0]->currentCount_text->text, "2");
  EXPECT_TRUE(game._currentLvl.items[0].item_list.empty());
  EXPECT_EQ(game._vehicleName, (std::vector<std::string>{"CarB(Clone)"}));
  EXPECT_TRUE(Fillers().empty()) << "a completed model would look wanted and count as a wrong tap";
  // Time still runs because car_b is left to find: one completed entry does not complete the
  // level.
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
}

// Restarting mid-level with one model complete and another partly found:
// whatever the draws, no filler is of a model of the level.
class FillersWithSeed : public LevelLoading, public ::testing::WithParamInterface<int> {};

TEST_P(FillersWithSeed, NeverUseAModelOfTheLevelCompletedOrNot) {
  // Leaves one of two type0 to find and type1 complete, so both a partly found and a finished
  // model have to be kept out of the fillers.
  StoreFound("type0", 1);
  StoreFound("type1", 1);
  platform::Random::Seed(static_cast<std::uint64_t>(GetParam()));
  GameManager& game = Build();
  game.totalVehicleCount = 30;
  Step();
  // Guards the loop below, which would pass without checking anything if no filler had spawned.
  ASSERT_GT(Fillers().size(), 5u);
  for (Item* filler : Fillers()) {
    EXPECT_NE(TemplateName(*filler), "CarA");
    EXPECT_NE(TemplateName(*filler), "CarB");
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FillersWithSeed, ::testing::Values(1, 2, 3, 4, 5));

TEST_F(LevelLoading, ALevelWhoseCountsAreAllStoredSpawnsOnlyFillersAndCompletesAtOnce) {
  StoreFound("type0", 2);
  // Five finds are stored where the level asks for one. A surplus must count as complete and must
  // not lead to a negative number of vehicles to spawn.
  StoreFound("type1", 5);
  GameManager& game = Load();

  EXPECT_EQ(game.vehicle_List.size(), Fillers().size());
  EXPECT_FALSE(Fillers().empty());
  EXPECT_EQ(StoredLevel(), 1);
  // A time scale of zero marks the level as complete: the game stands still behind the panel.
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0);
  EXPECT_TRUE(Object("LevelCompletePanel").activeSelf());
}

TEST_F(LevelLoading, ALevelCompleteAtLoadShowsThePanelWhicheverStartStepRunsFirst) {
  // Has to be set before Load, as it decides the order of the start steps. If completion is
  // detected before the panel's own start step has run, that step must not hide the panel again.
  controllerFirst_ = true;
  StoreFound("type0", 2);
  StoreFound("type1", 1);
  Load();
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0);
  EXPECT_TRUE(Object("LevelCompletePanel").activeSelf());
}

struct StoredIndexCase {
  int stored;
  bool warned;
  // Given as the enum's integer value: 1 for the catalogue's first level, 3 for its second.
  int played;  // first model of the level played
};

class LevelLoadingStoredIndex : public LevelLoading, public ::testing::WithParamInterface<StoredIndexCase> {};

// An index beyond the catalogue (it shrank, or the store was edited) plays and stores the first level.
TEST_P(LevelLoadingStoredIndex, OnlyALevelOfTheCataloguePlays) {
  platform::PlayerPrefs::SetInt("currentLevel", GetParam().stored);
  platform::LogCapture log;
  GameManager& game = Load();
  const auto warnings = log.Texts(platform::LogLevel::Warning);
  EXPECT_EQ(warnings.size(), GetParam().warned ? 1u : 0u);
  if (GetParam().warned) {
    EXPECT_NE(warnings[0].find("playing the first level"), std::string::npos) << warnings[0];
  }
  ASSERT_FALSE(game._currentLvl.items.empty());
  EXPECT_EQ(static_cast<int>(game._currentLvl.items[0].itemType), GetParam().played);
  // Only index 1 is kept as stored. Index 0 is the first level anyway, and 2, 57 and -1 are
  // overwritten with 0, so the next load finds a valid index.
  EXPECT_EQ(StoredLevel(), GetParam().stored == 1 ? 1 : 0);
}

// Covers both valid indexes of the two-level catalogue, the first one past its end, one far beyond
// it and a negative one.
INSTANTIATE_TEST_SUITE_P(Cases, LevelLoadingStoredIndex,
                         ::testing::Values(StoredIndexCase{0, false, 1}, StoredIndexCase{1, false, 3},
                                           StoredIndexCase{2, true, 1}, StoredIndexCase{57, true, 1},
                                           StoredIndexCase{-1, true, 1}));

TEST_F(LevelLoading, AnEmptyCatalogueSaysSoAndLoadsNothing) {
  GameManager& game = Build();
  game._levelList.levels.clear();
  platform::LogCapture log;
  // Thirty frames, so that a warning repeated every frame would show up in the count of one below.
  Step(30);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Debug, "__0"));
  EXPECT_EQ(log.Texts(platform::LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(game.vehicle_List.empty());
  EXPECT_TRUE(hud().element_List.empty());
  // A level without items has nothing left to find, yet it must not be treated as complete and
  // stop time.
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
  EXPECT_FALSE(Object("Traffic").transform().childCount());
}

}  // namespace
