/*
 * Fills the type registry by calling the engine's registration and then one function per game
 * folder. A new kind joins its folder's list; only a new folder needs another call here.
 */
#include "GameTypes.h"

#include "access/AccessTypes.h"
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
  RegisterAccessTypes();
  RegisterAudioTypes();
  RegisterCatalogueTypes();
  RegisterGenericTypes();
  RegisterHudTypes();
  RegisterInputTypes();
  RegisterLevelTypes();
  RegisterServiceTypes();
}
