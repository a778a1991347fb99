/*
 * Fans one call out to the registration functions of the five folders; a further folder's list has
 * to be called here as well.
 */
#include "platform/PlatformTypes.h"

#include "platform/audio/AudioTypes.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/SceneTypes.h"
#include "platform/ui/UiTypes.h"

namespace platform {

void RegisterPlatformTypes() {
  RegisterAudioTypes();
  RegisterNavigationTypes();
  RegisterPhysicsTypes();
  RegisterSceneTypes();
  RegisterUiTypes();
}

}  // namespace platform
