#pragma once
// The sound catalogue, an authored data asset ("@data/SoundData" in the default content).
#include <vector>

#include "audio/AudioData.h"
#include "platform/content/Asset.h"
#include "platform/core/TypeRegistry.h"

class SoundData : public platform::DataAsset {
 public:
  std::vector<AudioData> AudioDatas;

  // The first entry for `id` in list order, or nullptr; later duplicates are never played.
  const AudioData* Find(AudioData::EAudio id) const;

  static void DescribeFields(platform::FieldList<SoundData>& fields);
};
