/*
 * Synthesises tones, sweeps and noise by adding them sample by sample into one buffer. Each Add
 * method turns its start time into a sample index, runs for the envelope's full length including
 * the release, and hands its values to Mix, which wraps or drops those past the end. Sums may
 * exceed full scale until NormalizeTo is called, so that belongs after the last event.
 */
#include "synth/SampleBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
}

float Envelope::At(float t, float held) const {
  if (t < 0 || t >= Length(held)) return 0;
  auto levelWhileHeld = [&](float at) {
    if (at < attack) return at / attack;
    if (halfLife <= 0) return 1.0f;
    // With attack 0.1, halfLife 0.5 and sustain 0.2, the level at 0.6 s is 0.2 + 0.8 * 0.5 = 0.6.
    return sustain + (1 - sustain) * std::exp2(-(at - attack) / halfLife);
  };
  if (t < held) return levelWhileHeld(t);
  // The release starts from the level reached at `held`, so a note let go during its attack fades
  // without a jump.
  return levelWhileHeld(held) * (1 - (t - held) / release);
}

// Twelve notes double the frequency: 81 gives 880 Hz.
float NoteHz(int midiNote) { return 440.0f * std::exp2(static_cast<float>(midiNote - 69) / 12.0f); }

SampleBuffer::SampleBuffer(int sampleRate, float seconds, bool looping)
    : rate_(sampleRate), looping_(looping), samples_(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0f) {}

void SampleBuffer::Mix(std::size_t index, float value) {
  // In a looping buffer of 100 samples, index 103 lands on 3; otherwise it is dropped.
  if (looping_) index %= samples_.size();
  if (index < samples_.size()) samples_[index] += value;
}

void SampleBuffer::AddTone(float start, float held, float frequency, float amplitude, const Partials& partials,
                           const Envelope& envelope, const std::vector<float>& partialRatios, float vibrato) {
  const auto first = static_cast<std::size_t>(std::lround(start * rate_));
  const auto count = static_cast<std::size_t>(envelope.Length(held) * rate_);
  const float nyquist = rate_ / 2.0f;
  // Phases are summed in cycles, since vibrato changes the frequency from sample to sample and a
  // phase computed from t alone would be wrong.
  std::vector<double> phases(partials.size(), 0.0);
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate_;
    const float level = envelope.At(t, held) * amplitude;
    // Vibrato fades in over 0.3 s, so at 0.15 s it has half its depth.
    const float wobble = 1 + vibrato * std::sin(kTwoPi * 5.0f * t) * std::min(1.0f, t / 0.3f);
    float value = 0;
    for (std::size_t p = 0; p < partials.size(); ++p) {
      const float ratio = p < partialRatios.size() ? partialRatios[p] : static_cast<float>(p + 1);
      const float hz = frequency * ratio * wobble;
      if (hz >= nyquist) continue;  // no aliasing
      phases[p] += hz / rate_;
      // Higher partials die away faster, as in a struck or plucked string.
      const float damping = std::exp(-t * 1.5f * static_cast<float>(p));
      value += partials[p] * damping * std::sin(kTwoPi * static_cast<float>(phases[p] - std::floor(phases[p])));
    }
    Mix(first + i, value * level);
  }
}

void SampleBuffer::AddSweep(float start, float length, float fromHz, float toHz, float glide, float amplitude,
                            const Envelope& envelope) {
  const auto first = static_cast<std::size_t>(std::lround(start * rate_));
  const auto count = static_cast<std::size_t>(envelope.Length(length) * rate_);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate_;
    const float progress = std::min(1.0f, t / glide);
    // Equal times give equal ratios: from 200 to 800 Hz the halfway pitch is 400. Past `glide` it
    // stays at toHz.
    const float hz = fromHz * std::pow(toHz / fromHz, progress);
    phase += hz / rate_;
    Mix(first + i, amplitude * envelope.At(t, length) * std::sin(kTwoPi * static_cast<float>(phase - std::floor(phase))));
  }
}

void SampleBuffer::AddNoise(float start, float length, float amplitude, const Envelope& envelope, float brightness,
                            std::uint32_t seed) {
  const auto first = static_cast<std::size_t>(std::lround(start * rate_));
  const auto count = static_cast<std::size_t>(envelope.Length(length) * rate_);
  // The same seed gives the same noise; unsigned overflow wraps by definition.
  std::uint32_t state = seed * 2654435761u + 1;
  float low = 0;  // a one-pole low-pass of the noise; subtracting it leaves the hiss
  const float lowShare = 1 - brightness;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits, divided by 2^23 and shifted down by 1, give values from -1 up to just below
    // 1.
    const float white = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    low += 0.15f * (white - low);
    const float t = static_cast<float>(i) / rate_;
    Mix(first + i, amplitude * envelope.At(t, length) * (white - lowShare * low));
  }
}

void SampleBuffer::NormalizeTo(float peakDb) {
  float peak = 0;
  for (float sample : samples_) peak = std::max(peak, std::abs(sample));
  // A silent buffer stays as it is, which also avoids dividing by zero.
  if (peak <= 0) return;
  // For peakDb -6 the target is about 0.501, so a peak of 2 gives a gain of about 0.25.
  const float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
  for (float& sample : samples_) sample *= gain;
}

}  // namespace synth
