#include "level/LevelTypes.h"

#include "level/GameManager.h"
#include "level/ItemDetector.h"
#include "level/LevelGenerator.h"
#include "level/NavigationPath.h"
#include "level/RenameChild.h"
#include "level/ShowWaypointPositions.h"
#include "level/Vehicle.h"
#include "platform/content/FieldCodec.h"

void RegisterLevelTypes() {
  platform::RegisterType<GameManager>("GameManager");
  platform::RegisterType<ItemDetector>("ItemDetector");
  platform::RegisterType<LevelGenerator>("LevelGenerator");
  platform::RegisterType<NavigationPath>("NavigationPath");
  platform::RegisterType<RenameChild>("RenameChild");
  platform::RegisterType<Generic::ShowWaypointPositions>("Generic::ShowWaypointPositions");
  platform::RegisterType<Vehicle>("Vehicle");
}
