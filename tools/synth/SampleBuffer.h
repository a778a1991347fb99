#pragma once
// A mono sound being synthesised: float samples (full scale is 1) at one rate.
// Every Add* mixes an event into the buffer; in a looping buffer whatever rings
// past the end comes back in at the start, so the loop has no seam.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

// Attack and release are linear, in seconds; between them the level falls
// exponentially with the given half-life (0: holds) towards `sustain`.
struct Envelope {
  float attack = 0.005f;
  float halfLife = 0;
  float sustain = 1;
  float release = 0.05f;
  // Level at `t` seconds after the note began, for a note held `held` seconds.
  float At(float t, float held) const;
  float Length(float held) const { return held + release; }
};

// Relative strengths of the harmonics 1, 2, 3, ... of a tone.
using Partials = std::vector<float>;

class SampleBuffer {
 public:
  SampleBuffer(int sampleRate, float seconds, bool looping = false);

  int sampleRate() const { return rate_; }
  float seconds() const { return static_cast<float>(samples_.size()) / static_cast<float>(rate_); }
  const std::vector<float>& samples() const { return samples_; }

  // A tone at `frequency` hertz. `partialRatios` lists each partial's frequency as
  // a multiple of the fundamental (empty: whole harmonics); `vibrato` is the depth
  // as a fraction of the frequency at 5 Hz.
  void AddTone(float start, float held, float frequency, float amplitude, const Partials& partials,
               const Envelope& envelope, const std::vector<float>& partialRatios = {}, float vibrato = 0);
  // A tone whose pitch glides exponentially from `fromHz` to `toHz` over `glide` seconds.
  void AddSweep(float start, float length, float fromHz, float toHz, float glide, float amplitude,
                const Envelope& envelope);
  // A burst of noise; `brightness` 0 to 1 picks how much of the low end is removed.
  void AddNoise(float start, float length, float amplitude, const Envelope& envelope, float brightness,
                std::uint32_t seed);

  // Scales so that the largest sample is `peakDb` decibels below full scale.
  void NormalizeTo(float peakDb);

 private:
  void Mix(std::size_t index, float value);
  int rate_;
  bool looping_;
  std::vector<float> samples_;
};

// Frequency in hertz of a MIDI note number (69 is A4, 440 Hz).
float NoteHz(int midiNote);

}  // namespace synth
