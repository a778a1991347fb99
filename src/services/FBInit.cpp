#include "services/FBInit.h"

#include "platform/content/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/sdk/Social.h"

void FBInit::Awake() {
  if (platform::Social::IsInitialized()) {
    platform::Social::ActivateApp();
    return;
  }
  // The SDK calls back at a later frame; by then a scene reload may have removed us.
  platform::Social::Init([self = platform::Ref<FBInit>(this)] {
    if (self) self->InitCallback();
  });
}

void FBInit::InitCallback() {
  if (platform::Social::IsInitialized())
    platform::Social::ActivateApp();
  else
    platform::Log::Warning("Failed to initialize the social SDK");
}
