#pragma once
// Writes a SampleBuffer as a mono 16-bit PCM WAV file.
#include <filesystem>

#include "synth/SampleBuffer.h"

namespace synth {

class WaveFile {
 public:
  // Throws std::runtime_error naming the file when it cannot be written.
  static void Write(const std::filesystem::path& path, const SampleBuffer& sound);
};

}  // namespace synth
