#pragma once
// One entry of the sound catalogue: a sound identifier and its clip.
#include <cstdint>

#include "platform/content/Asset.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Ref.h"

class AudioData {
 public:
  enum class EAudio : std::int32_t {
    BackgroundMusic_default = 0,
    SFX_ButtonClick = 1,
    SFX_LevelComplete = 2,
    SFX_LevelFailed = 3,
    SFX_TaskComplete = 4,  // a model's count reached
    SFX_ItemClicked = 5,   // a find
    SFX_WrongTap = 6,      // a vehicle that is not wanted
    SFX_Miss = 7,          // a tap that hits no vehicle
    SFX_Next = 8,          // the Next button of the level-complete panel
  };

  EAudio AudioID = EAudio::BackgroundMusic_default;
  platform::Ref<platform::AudioClip> AudioClip;  // may be missing: the entry then plays nothing

  static void DescribeFields(platform::FieldList<AudioData>& fields);
};
