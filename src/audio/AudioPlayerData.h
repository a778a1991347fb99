#pragma once
// One play request handed to an AudioPlayer.
#include "platform/content/Asset.h"
#include "platform/core/Ref.h"

struct AudioPlayerData {
  bool oneShot = true;  // play once as a one-shot; otherwise as the source's clip
  bool loop = false;    // only when oneShot is false
  platform::Ref<platform::AudioClip> audioClip;
  float volume = 1.0f;  // 0 to 1
};
