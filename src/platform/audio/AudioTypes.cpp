/*
 * Ties AudioSource's authored fields to their names in content files and registers the type.
 * Existing files use these strings, so changing one breaks them.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/FieldCodec.h"

namespace platform {

void AudioSource::DescribeFields(FieldList<AudioSource>& fields) {
  fields.Field("volume", &AudioSource::volume)
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

void RegisterAudioTypes() {
  RegisterType<platform::AudioSource>("platform::AudioSource");
}

}  // namespace platform
