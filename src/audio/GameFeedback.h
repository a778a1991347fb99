#pragma once
// What the player hears and feels for the events of play, in one place so that
// every sound goes through the Sound switch and every pulse through the
// Vibration switch. The level, the HUD and the tap detector call it where the
// event happens; without a sound manager in the scene (tools, small test scenes)
// the sounds are dropped and the pulses still obey the stored Vibration switch.
#include "audio/AudioData.h"

class GameFeedback {
 public:
  // A wanted vehicle was tapped.
  static void Find();
  // The find that brought a model to its required count.
  static void ModelComplete();
  // The find that completed the level.
  static void LevelComplete();
  // A vehicle that the level does not ask for was tapped.
  static void WrongTap();
  // A tap that reached no vehicle at all.
  static void Miss();
  // The Next button; the sound plays on through the scene reload that follows.
  static void NextPressed();
  // A button of a menu that stays on screen.
  static void ButtonPressed();
  // A step of a hint was given.
  static void HintStep();
  // A hint was asked for with none held (or nothing left to point at).
  static void NoHint();
  // The idle nudge wiggled a card: a touch only, no sound to startle.
  static void Nudge();

  // One pulse of a haptic kind (HapticsService), unless Vibration is off.
  static void Pulse(int hapticKind);

 private:
  static void PlaySound(AudioData::EAudio id);
};
