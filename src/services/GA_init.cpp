/*
 * Both methods make the same SDK call and keep no state.
 */
#include "services/GA_init.h"

#include "platform/sdk/Analytics.h"
#include "platform/content/FieldCodec.h"

void GA_init::Start() { platform::Analytics::Initialize(); }

void GA_init::Initilized_GA() { platform::Analytics::Initialize(); }
