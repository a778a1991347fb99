// townspot-synth: writes the game's sound clips into a folder (assets/sounds)
// and prints a level check of each: length, peak and RMS in dBFS, and for the
// music the jump across its loop point.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "synth/OggVorbisFile.h"
#include "synth/SoundRecipes.h"
#include "synth/WaveFile.h"

namespace {

constexpr float kMusicQuality = 0.3f;  // about 80 kbit/s for mono: soft pads lose nothing audible

float Decibels(float level) { return level > 0 ? 20 * std::log10(level) : -999.0f; }

void Report(const std::string& name, const synth::SampleBuffer& sound) {
  const std::vector<float>& s = sound.samples();
  double sumSquares = 0;
  float peak = 0, largestStep = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    peak = std::max(peak, std::abs(s[i]));
    sumSquares += static_cast<double>(s[i]) * s[i];
    if (i > 0) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
  }
  const float rms = static_cast<float>(std::sqrt(sumSquares / static_cast<double>(s.size())));
  std::printf("%-20s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS  loop-point step %.4f (largest step %.4f)\n",
              name.c_str(), sound.seconds(), Decibels(peak), Decibels(rms), std::abs(s.front() - s.back()),
              largestStep);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: townspot-synth OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::vector<std::pair<const char*, std::function<synth::SampleBuffer()>>> clips{
      {"click.wav", synth::SoundRecipes::Click},
      {"item_clicked.wav", synth::SoundRecipes::ItemClicked},
      {"task_complete.wav", synth::SoundRecipes::TaskComplete},
      {"level_complete.wav", synth::SoundRecipes::LevelComplete},
      {"level_failed.wav", synth::SoundRecipes::LevelFailed},
      {"wrong_tap.wav", synth::SoundRecipes::WrongTap},
      {"miss.wav", synth::SoundRecipes::Miss},
      {"next.wav", synth::SoundRecipes::Next},
      {"music_loop.ogg", synth::SoundRecipes::MusicLoop},
  };
  try {
    std::filesystem::create_directories(folder);
    for (const auto& [name, make] : clips) {
      const synth::SampleBuffer sound = make();
      // The music is long and streamed, so it is compressed; the short effects stay PCM.
      if (std::filesystem::path(name).extension() == ".ogg")
        synth::OggVorbisFile::Write(folder / name, sound, kMusicQuality);
      else
        synth::WaveFile::Write(folder / name, sound);
      Report(name, sound);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "townspot-synth: %s\n", error.what());
    return 1;
  }
  return 0;
}
