#include "audio/_AudioManager.h"

#include "platform/FieldCodec.h"

TOWNSPOT_REGISTER_TYPE(_AudioManager);
