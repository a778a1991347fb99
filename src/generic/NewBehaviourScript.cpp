#include "generic/NewBehaviourScript.h"

#include "platform/FieldCodec.h"

TOWNSPOT_REGISTER_TYPE(NewBehaviourScript);
