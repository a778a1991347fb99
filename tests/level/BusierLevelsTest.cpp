// A level sets its own traffic: how many fillers, and whether lookalikes of the
// wanted models may be among them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "PlayTown.h"
#include "platform/core/Log.h"

namespace {

using level_test::ItemType;
using level_test::PlayTown;

class BusierLevels : public PlayTown {
 protected:
  // car_a and car_b are wanted in level 0; car_d looks like car_a, car_c and car_e like nothing.
  BusierLevels() {
    for (const char* id : {"level/car_a", "level/car_d"}) LookOf(id) = "sedan";
    LookOf("level/car_b") = "van";
  }
  std::string& LookOf(const char* id) {
    return assets_.Load<platform::GameObject>(id)->GetComponent<Vehicle>()->lookalikeGroup;
  }
  std::set<std::string> FillerTemplates() {
    std::set<std::string> names;
    for (Item* item : VehiclesOf(ItemType::none)) names.insert(item->gameObject().name());
    return names;
  }
  GameManager& LoadLevelZero(int fillerCount, bool lookalikeFillers) {
    GameManager& game = Build();
    game._levelList.levels[0].fillerCount = fillerCount;
    game._levelList.levels[0].lookalikeFillers = lookalikeFillers;
    Step();
    return game;
  }
};

TEST_F(BusierLevels, WithoutLookalikesEveryPassPlacesAFillerOfADistinctModel) {
  platform::LogCapture log;
  GameManager& game = LoadLevelZero(40, false);
  // Vehicles go only where they fit: the five spawn points the three wanted cars
  // left free and the two parking bays; forty passes fill every one of them.
  EXPECT_EQ(VehiclesOf(ItemType::none).size(), 7u) << "no place is left empty";
  EXPECT_EQ(FillerTemplates(), (std::set<std::string>{"CarC(Clone)", "CarE(Clone)"}));
  EXPECT_EQ(game.vehicle_List.size(), 10u);
  EXPECT_TRUE(log.Contains(platform::LogLevel::Debug, "3_43")) << "the passes of this level, not totalVehicleCount";
}

TEST_F(BusierLevels, WithLookalikesTheirModelsDriveAmongTheFillers) {
  LoadLevelZero(40, true);
  const std::set<std::string> fillers = FillerTemplates();
  EXPECT_TRUE(fillers.count("CarD(Clone)")) << "car_d looks like the wanted car_a";
  EXPECT_FALSE(fillers.count("CarA(Clone)")) << "a wanted model itself never fills the streets";
  EXPECT_LE(VehiclesOf(ItemType::none).size(), 40u);
}

TEST_F(BusierLevels, ALevelWithoutItsOwnCountFillsUpToTheControllersTotal) {
  GameManager& game = LoadLevelZero(Levels::FillToTotalVehicleCount, false);
  EXPECT_LE(game.vehicle_List.size(), 8u);
  EXPECT_EQ(game.vehicle_List.size(), 3u + VehiclesOf(ItemType::none).size());
  EXPECT_EQ(VehiclesOf(ItemType::none).size(), 5u) << "eight passes, three of them wanted vehicles";
}

TEST_F(BusierLevels, WhenEveryTemplateLooksLikeAWantedOneLookalikesAreUsedWithAWarning) {
  for (const char* id : {"level/car_c", "level/car_e"}) LookOf(id) = "sedan";
  platform::LogCapture log;
  LoadLevelZero(10, false);
  EXPECT_FALSE(VehiclesOf(ItemType::none).empty());
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                           "every vehicle template looks like a wanted model: lookalikes fill the streets"));;
}

}  // namespace
