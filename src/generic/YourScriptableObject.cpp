/*
 * Registers the field-less data asset class with the platform's type registry.
 */
#include "generic/YourScriptableObject.h"

#include "platform/content/FieldCodec.h"

TOWNSPOT_REGISTER_TYPE(YourScriptableObject);
