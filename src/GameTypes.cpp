#include "GameTypes.h"

#include "audio/AudioTypes.h"
#include "catalogue/CatalogueTypes.h"
#include "generic/GenericTypes.h"
#include "hud/HudTypes.h"
#include "input/InputTypes.h"
#include "level/LevelTypes.h"
#include "platform/PlatformTypes.h"
#include "services/ServiceTypes.h"

void RegisterGameTypes() {
  platform::RegisterPlatformTypes();
  RegisterAudioTypes();
  RegisterCatalogueTypes();
  RegisterGenericTypes();
  RegisterHudTypes();
  RegisterInputTypes();
  RegisterLevelTypes();
  RegisterServiceTypes();
}
