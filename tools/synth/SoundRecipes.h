#pragma once
// The game's sounds, each a pure function of nothing: the same program always
// writes the same files.
#include "synth/SampleBuffer.h"

namespace synth {

class SoundRecipes {
 public:
  static constexpr int kRate = 22050;  // hertz; plenty for these soft timbres, and small files

  static SampleBuffer Click();          // a short soft UI click
  static SampleBuffer ItemClicked();    // a light pop
  static SampleBuffer TaskComplete();   // a short two-note chime
  static SampleBuffer LevelComplete();  // a bright rising fanfare
  static SampleBuffer LevelFailed();    // a soft falling phrase
  static SampleBuffer WrongTap();       // a low, buzzy double "uh-uh"
  static SampleBuffer Miss();           // a dull soft tick, quieter than the rest
  static SampleBuffer Next();           // a quick rising swish and two plucked notes
  static SampleBuffer MusicLoop();      // 16 bars in C major that loop without a seam
};

}  // namespace synth
