/*
 * Turns a SampleBuffer into a WAV file by writing a 44-byte header and then the samples, low byte
 * first whatever the machine's own byte order.
 */
#include "synth/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace synth {

namespace {
// Needs bytes between 1 and 4, as the shift must stay below 32. The value 0x1234 with 2 bytes goes
// out as 34 12.
void PutLittle(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFFu));
}
}  // namespace

void WaveFile::Write(const std::filesystem::path& path, const SampleBuffer& sound) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error(path.string() + ": cannot be written");
  const auto rate = static_cast<std::uint32_t>(sound.sampleRate());
  const auto dataBytes = static_cast<std::uint32_t>(sound.samples().size() * 2);
  out.write("RIFF", 4);
  // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data chunk header,
  // then the samples.
  PutLittle(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLittle(out, 16, 4);        // format chunk size
  PutLittle(out, 1, 2);         // PCM
  PutLittle(out, 1, 2);         // mono
  PutLittle(out, rate, 4);
  PutLittle(out, rate * 2, 4);  // bytes per second
  PutLittle(out, 2, 2);         // bytes per frame
  PutLittle(out, 16, 2);        // bits per sample
  out.write("data", 4);
  PutLittle(out, dataBytes, 4);
  for (float sample : sound.samples()) {
    // Clamping first keeps the result within 16 bits: 1.5 becomes 32767 and -1 becomes -32767.
    const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    PutLittle(out, static_cast<std::uint16_t>(value), 2);
  }
  if (!out) throw std::runtime_error(path.string() + ": writing failed");
}

}  // namespace synth
