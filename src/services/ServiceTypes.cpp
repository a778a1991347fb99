/*
 * Registers both service components by name; the strings match their class names.
 */
#include "services/ServiceTypes.h"

#include "services/FBInit.h"
#include "services/GA_init.h"
#include "platform/content/FieldCodec.h"

void RegisterServiceTypes() {
  platform::RegisterType<FBInit>("FBInit");
  platform::RegisterType<GA_init>("GA_init");
}
