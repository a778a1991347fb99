#pragma once
// Writes a SampleBuffer as a mono Ogg Vorbis file, for music long enough that
// a WAV of it would weigh the package down. The output is the same on every run
// (a fixed stream serial, no time stamps), so the committed file can be checked.
#include <filesystem>

#include "synth/SampleBuffer.h"

namespace synth {

class OggVorbisFile {
 public:
  // quality: libvorbisenc's VBR scale, -0.1 to 1.0.
  // Throws std::runtime_error naming the file when it cannot be encoded or written.
  static void Write(const std::filesystem::path& path, const SampleBuffer& sound, float quality);
};

}  // namespace synth
