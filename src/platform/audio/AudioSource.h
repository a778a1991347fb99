#pragma once
// A point that plays sound clips: its clip (once or looping) and any number of
// one-shots. The sound itself is made by the installed AudioService; without one
// the source is silent and never playing. Stopping is automatic when the source
// or its object is disabled or destroyed.
#include "platform/content/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ref.h"

namespace platform {

class AudioSource : public Component {
 public:
  float volume = 1;        // 0 to 1; followed by playing voices every frame
  Ref<AudioClip> clip;     // what Play() plays; a clip asset lives for the whole run
  bool loop = false;       // Play() repeats the clip until Stop()
  bool playOnAwake = true; // Play() when the source becomes active with a clip set

  static void DescribeFields(FieldList<AudioSource>& fields);

  // Plays the clip from its beginning. Ignored without a clip or while inactive.
  void Play();
  // Plays `oneShotClip` once at volume * volumeScale, alongside whatever plays.
  void PlayOneShot(AudioClip& oneShotClip, float volumeScale = 1);
  void Stop();
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
