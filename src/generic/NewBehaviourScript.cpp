/*
 * Registers NewBehaviourScript with the platform's type registration macro, at file scope.
 */
#include "generic/NewBehaviourScript.h"

#include "platform/content/FieldCodec.h"

TOWNSPOT_REGISTER_TYPE(NewBehaviourScript);
