/*
 * Searches the list linearly; the returned pointer aims into AudioDatas, so growing that vector
 * can invalidate it.
 */
#include "audio/SoundData.h"

#include <algorithm>

const AudioData* SoundData::Find(AudioData::EAudio id) const {
  auto found = std::find_if(AudioDatas.begin(), AudioDatas.end(), [id](const AudioData& entry) { return entry.AudioID == id; });
  return found == AudioDatas.end() ? nullptr : &*found;
}
