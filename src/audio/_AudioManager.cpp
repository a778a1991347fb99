/*
 * Registers the empty component so that scene data can name it.
 */
#include "audio/_AudioManager.h"

#include "platform/content/FieldCodec.h"

TOWNSPOT_REGISTER_TYPE(_AudioManager);
