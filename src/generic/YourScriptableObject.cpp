#include "generic/YourScriptableObject.h"

#include "platform/FieldCodec.h"

TOWNSPOT_REGISTER_TYPE(YourScriptableObject);
