/*
 * Synthesises the game's short effects and its looping tune from notes, frequency sweeps and
 * noise. A recipe makes a SampleBuffer of fixed length, layers sounds into it at start times in
 * seconds, then calls NormalizeTo and returns it. That call comes last because the gains before it
 * only set the balance between layers, while it sets the final level. The tune is built the same
 * way: AddBar lays down the accompaniment bar by bar from kChords, and MusicLoop adds kMelody on
 * top.
 */
#include "synth/SoundRecipes.h"

#include <array>
#include <vector>

namespace synth {

namespace {
// MIDI note numbers.
constexpr int G3 = 55, A3 = 57, B3 = 59, C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71, C5 = 72,
              D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, C6 = 84, E6 = 88, G6 = 91;

const Partials kSoftLead{1.0f, 0.25f, 0.08f};
const Partials kPad{1.0f, 0.18f, 0.05f};
const Partials kPluck{1.0f, 0.45f, 0.2f, 0.1f};
const Partials kBrass{1.0f, 0.55f, 0.38f, 0.25f, 0.15f, 0.08f};
const Partials kBell{1.0f, 0.4f, 0.12f};
// One ratio for each of kBell's three strengths, so change both together. On G6, about 1568 Hz,
// the top ratio lands near 8467 Hz, still under the 11025 Hz that kRate can carry.
const std::vector<float> kBellRatios{1.0f, 2.76f, 5.40f};  // the inharmonic partials of a small bar
}  // namespace

SampleBuffer SoundRecipes::Click() {
  SampleBuffer sound(kRate, 0.05f);
  sound.AddTone(0, 0.004f, 1100, 0.6f, {1.0f, 0.3f}, {0.0015f, 0.006f, 0, 0.03f});
  sound.AddNoise(0, 0.003f, 0.12f, {0.001f, 0.002f, 0, 0.01f}, 0.4f, 7);
  sound.NormalizeTo(-6);
  return sound;
}

SampleBuffer SoundRecipes::ItemClicked() {
  SampleBuffer sound(kRate, 0.16f);
  sound.AddSweep(0, 0.05f, 380, 980, 0.045f, 0.8f, {0.002f, 0.03f, 0, 0.1f});
  // 1960 Hz is an octave above the 980 Hz where the sweep ends, and it enters 10 ms late.
  sound.AddTone(0.01f, 0.03f, 1960, 0.15f, {1.0f}, {0.002f, 0.02f, 0, 0.08f});
  sound.NormalizeTo(-4);
  return sound;
}

SampleBuffer SoundRecipes::TaskComplete() {
  SampleBuffer sound(kRate, 0.9f);
  const Envelope ring{0.003f, 0.12f, 0, 0.45f};
  sound.AddTone(0, 0.3f, NoteHz(E6), 0.5f, kBell, ring, kBellRatios);
  sound.AddTone(0.11f, 0.3f, NoteHz(G6), 0.55f, kBell, ring, kBellRatios);
  // Starts with the second bell but without kBellRatios, so a plain C6 sits under the chime and
  // completes a C major chord with E6 and G6.
  sound.AddTone(0.11f, 0.3f, NoteHz(C6), 0.25f, kSoftLead, ring);
  sound.NormalizeTo(-3);
  return sound;
}

SampleBuffer SoundRecipes::LevelComplete() {
  SampleBuffer sound(kRate, 2.2f);
  const Envelope stab{0.01f, 0.25f, 0.5f, 0.08f};
  const std::array<int, 3> rise{C5, E5, G5};
  for (std::size_t i = 0; i < rise.size(); ++i)
    sound.AddTone(0.12f * static_cast<float>(i), 0.1f, NoteHz(rise[i]), 0.35f, kBrass, stab);
  const Envelope held{0.02f, 0.5f, 0.35f, 0.7f};
  // The empty braces fill the slot where the bells pass kBellRatios, so that the argument after it
  // can be given.
  for (int note : {C5, E5, G5, C6}) sound.AddTone(0.38f, 0.9f, NoteHz(note), 0.22f, kBrass, held, {}, 0.004f);
  sound.AddTone(0.38f, 0.9f, NoteHz(C4), 0.3f, kPad, held);
  // A sparkle of bells over the held chord.
  const Envelope glint{0.002f, 0.08f, 0, 0.3f};
  for (int i = 0; i < 4; ++i)
    sound.AddTone(0.42f + 0.09f * static_cast<float>(i), 0.1f, NoteHz(i % 2 ? G6 : E6), 0.12f, kBell, glint,
                  kBellRatios);
  sound.NormalizeTo(-3);
  return sound;
}

SampleBuffer SoundRecipes::LevelFailed() {
  SampleBuffer sound(kRate, 2.2f);
  const Envelope soft{0.03f, 0.4f, 0.6f, 0.25f};
  const std::array<int, 4> fall{G4, E4, D4, B3};
  for (std::size_t i = 0; i < fall.size(); ++i) {
    const float start = 0.3f * static_cast<float>(i);
    // The last note, B3, starts at 0.9 s and is held for 0.9 s, the same span as the G3 pad below,
    // so a changed step or note count must move the pad too.
    const float held = i + 1 == fall.size() ? 0.9f : 0.26f;
    sound.AddTone(start, held, NoteHz(fall[i]), 0.5f, kSoftLead, soft, {}, 0.003f);
  }
  sound.AddTone(0.9f, 0.9f, NoteHz(G3), 0.25f, kPad, {0.15f, 0, 1, 0.25f});
  sound.NormalizeTo(-6);
  return sound;
}

// Odd harmonics only give the reedy buzz of a "no", yet soft enough not to startle.
SampleBuffer SoundRecipes::WrongTap() {
  SampleBuffer sound(kRate, 0.34f);
  // The zeros hold the places of the even harmonics; without them 0.33 would slide from the third
  // harmonic to the second.
  const Partials reed{1.0f, 0, 0.33f, 0, 0.2f, 0, 0.12f};
  const Envelope blip{0.006f, 0.08f, 0.6f, 0.05f};
  sound.AddTone(0, 0.09f, NoteHz(D4 - 12), 0.5f, reed, blip, {}, 0.01f);
  sound.AddTone(0.14f, 0.12f, NoteHz(B3 - 12), 0.5f, reed, blip, {}, 0.01f);
  sound.NormalizeTo(-9);  // a dense timbre: this peak already sounds as loud as the pop of a find
  return sound;
}

SampleBuffer SoundRecipes::Miss() {
  SampleBuffer sound(kRate, 0.12f);
  sound.AddSweep(0, 0.05f, 520, 260, 0.04f, 0.6f, {0.002f, 0.02f, 0, 0.06f});
  sound.AddNoise(0, 0.01f, 0.08f, {0.001f, 0.006f, 0, 0.02f}, 0.2f, 11);
  sound.NormalizeTo(-10);
  return sound;
}

SampleBuffer SoundRecipes::Next() {
  SampleBuffer sound(kRate, 0.56f);
  sound.AddSweep(0, 0.16f, 300, 1400, 0.15f, 0.25f, {0.04f, 0, 1, 0.08f});
  sound.AddNoise(0, 0.14f, 0.1f, {0.08f, 0, 1, 0.06f}, 0.8f, 23);
  const Envelope pluck{0.003f, 0.09f, 0, 0.2f};
  sound.AddTone(0.12f, 0.08f, NoteHz(G5), 0.45f, kPluck, pluck);
  sound.AddTone(0.2f, 0.12f, NoteHz(C6), 0.5f, kPluck, pluck);
  sound.NormalizeTo(-5);
  return sound;
}

namespace {
constexpr float kBeat = 60.0f / 96.0f;  // seconds at 96 beats per minute
constexpr float kBar = 4 * kBeat;
// At 2.5 s a bar this makes a 40 s loop. Bar numbers in kMelody must stay below it, and a multiple
// of four lets the chord cycle finish before the loop starts again.
constexpr int kBars = 16;

struct Chord {
  int root;                    // bass note
  std::array<int, 3> voicing;  // close voicing around middle C, moving as little as possible
};
// I - V - vi - IV, four times.
const std::array<Chord, 4> kChords{{
    {C4 - 12, {C4, E4, G4}},
    {G3 - 12, {B3, D4, G4}},
    {A3 - 12, {C4, E4, A4}},
    {F4 - 24, {C4, F4, A4}},
}};

// Bars and beats count from 0 and lengths are in beats: {0, 1.5f, 0.5f, D5} starts 1.5 * 0.625 =
// 0.9375 s into the tune and is written to last 0.3125 s.
struct MelodyNote {
  int bar;
  float beat, beats;
  int note;
};
// A plain tune on chord tones, an answer, a higher second half and a way home to bar 1.
const std::vector<MelodyNote> kMelody{
    {0, 0, 1.5f, E5},  {0, 1.5f, 0.5f, D5},  {0, 2, 1, C5},       {0, 3, 1, E5},        {1, 0, 2, D5},
    {1, 2, 1, B4},     {1, 3, 1, G4},        {2, 0, 1.5f, C5},    {2, 1.5f, 0.5f, E5},  {2, 2, 2, A5},
    {3, 0, 1, G5},     {3, 1, 1, F5},        {3, 2, 1, E5},       {3, 3, 1, C5},        {4, 0, 1.5f, E5},
    {4, 1.5f, 0.5f, G5}, {4, 2, 1, E5},      {4, 3, 1, C5},       {5, 0, 1.5f, D5},     {5, 1.5f, 0.5f, B4},
    {5, 2, 2, D5},     {6, 0, 1, C5},        {6, 1, 1, A4},       {6, 2, 1, C5},        {6, 3, 1, E5},
    {7, 0, 2, F5},     {7, 2, 1, E5},        {7, 3, 1, D5},       {8, 0, 1, G5},        {8, 1, 1, E5},
    {8, 2, 1, G5},     {8, 3, 0.5f, A5},     {8, 3.5f, 0.5f, G5}, {9, 0, 1, D5},        {9, 1, 2, G5},
    {9, 3, 1, D5},     {10, 0, 1.5f, E5},    {10, 1.5f, 0.5f, A5}, {10, 2, 1, G5},      {10, 3, 1, E5},
    {11, 0, 1, F5},    {11, 1, 1, A5},       {11, 2, 1, G5},      {11, 3, 1, F5},       {12, 0, 2, E5},
    {12, 2, 1, C5},    {12, 3, 1, D5},       {13, 0, 1.5f, D5},   {13, 1.5f, 0.5f, B4}, {13, 2, 2, G4},
    {14, 0, 1, A4},    {14, 1, 1, C5},       {14, 2, 2, E5},      {15, 0, 3, C5},
};

void AddBar(SampleBuffer& music, int bar) {
  const Chord& chord = kChords[static_cast<std::size_t>(bar % 4)];
  const float start = kBar * static_cast<float>(bar);
  for (int note : chord.voicing)
    music.AddTone(start, kBar, NoteHz(note), 0.09f, kPad, {0.35f, 0, 1, 0.6f}, {}, 0.002f);
  const Envelope bassPluck{0.008f, 0.25f, 0.3f, 0.12f};
  music.AddTone(start, 1.6f * kBeat, NoteHz(chord.root), 0.28f, kPluck, bassPluck);
  // Seven semitones above the root is its fifth, so a C bar moves from note 48 to 55 on beat 3.
  music.AddTone(start + 2 * kBeat, 1.6f * kBeat, NoteHz(chord.root + 7), 0.2f, kPluck, bassPluck);
  // Second half: a quiet broken chord in eighths.
  if (bar >= 8) {
    // These are indexes into the three-note voicing, so each must be 0, 1 or 2; the notes then
    // sound an octave above the pad.
    const std::array<int, 8> pattern{0, 1, 2, 1, 0, 1, 2, 1};
    for (std::size_t i = 0; i < pattern.size(); ++i)
      music.AddTone(start + kBeat * 0.5f * static_cast<float>(i), 0.2f,
                    NoteHz(chord.voicing[static_cast<std::size_t>(pattern[i])] + 12), 0.045f, kPluck,
                    {0.004f, 0.12f, 0, 0.1f});
  }
  // Light percussion: a soft low thump on 1 and 3, a hush of hiss on the off-beats.
  for (int beat : {0, 2}) music.AddSweep(start + kBeat * beat, 0.12f, 110, 48, 0.08f, 0.32f, {0.002f, 0.05f, 0, 0.1f});
  // Odd eighths are the off-beats. With eighth below 8, bar * 8 + eighth differs for each hit in
  // the tune, from 1 to 127, yet is the same on every run.
  for (int eighth = 1; eighth < 8; eighth += 2)
    music.AddNoise(start + kBeat * 0.5f * static_cast<float>(eighth), 0.01f, bar >= 8 ? 0.05f : 0.03f,
                   {0.001f, 0.015f, 0, 0.04f}, 0.9f, static_cast<std::uint32_t>(bar * 8 + eighth));
}
}  // namespace

SampleBuffer SoundRecipes::MusicLoop() {
  SampleBuffer music(kRate, kBar * kBars, true);
  for (int bar = 0; bar < kBars; ++bar) AddBar(music, bar);
  const Envelope lead{0.03f, 0.6f, 0.55f, 0.25f};
  // Holding a note for 92% of its written length leaves a small gap before the next one: 1.5 beats
  // last 0.9375 s but are held for 0.8625 s.
  for (const MelodyNote& note : kMelody)
    music.AddTone(kBar * static_cast<float>(note.bar) + kBeat * note.beat, kBeat * note.beats * 0.92f,
                  NoteHz(note.note), 0.16f, kSoftLead, lead, {}, 0.003f);
  music.NormalizeTo(-6);  // headroom under the sound effects
  return music;
}

}  // namespace synth
