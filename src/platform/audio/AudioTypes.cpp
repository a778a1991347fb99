#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/FieldCodec.h"

namespace platform {

void RegisterAudioTypes() {
  RegisterType<platform::AudioSource>("platform::AudioSource");
}

}  // namespace platform
