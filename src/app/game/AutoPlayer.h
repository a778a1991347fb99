#pragma once
// The built-in player of --autoplay: level after level it brings a wanted vehicle
// into view (a centring move of the drag camera), taps it through the real pointer
// path (a press and a release queued into the input service, so the UI event
// system, the touch hub and the tap detector see an ordinary tap), and presses
// Next on the level-complete panel. It prints one line per completed level and
// asks the engine to quit after the given number of levels.
// Ticked at the end of each frame (Render phase): what it queues plays next frame.
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/FrameSystem.h"
#include "platform/input/InputState.h"
#include "platform/core/Ref.h"

class GameManager;

namespace app {

class AutoPlayer : public platform::FrameSystem {
 public:
  AutoPlayer(platform::Engine& engine, platform::InputState& input, int levels);

  void Tick() override;
  int levelsCompleted() const { return completed_; }
  // True when a level made no progress for too long (the run then stops).
  bool stuck() const { return stuck_; }

 private:
  void StartLevelIfNew(GameManager& game);
  bool PressNextIfShown();
  void PlayLevel(GameManager& game);
  void Tap(const platform::Vector2& screenPoint);

  platform::Engine& engine_;
  platform::InputState& input_;
  int levelsWanted_;
  int completed_ = 0;
  bool stuck_ = false;
  platform::Ref<GameManager> game_;
  int levelIndex_ = 0;
  int firstLevelIndex_;  // the stored index before the first scene starts
  bool sawFirstLevel_ = false;
  int taps_ = 0;
  std::int64_t levelStartFrame_ = 0;
  bool levelCounted_ = false;
  int waitFrames_ = 0;
  bool releasePending_ = false;
  platform::Vector2 pressPoint_{0, 0};
};

}  // namespace app
