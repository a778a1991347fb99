#pragma once
// The built-in player of --autoplay: level after level it zooms out with the
// wheel, drags the view until a wanted vehicle is in sight, taps it, and presses
// Next on the level-complete panel, all through the real pointer path: presses,
// moves over several frames and releases queued into the input service, so the
// UI event system, the touch hub, the cameras and the tap detector see what a
// player's finger would make. It never moves the camera itself. It prints one line per completed level and
// asks the engine to quit after the given number of levels.
// Ticked at the end of each frame (Render phase): what it queues plays next frame.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/FrameSystem.h"
#include "platform/input/InputState.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
}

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
  void Drag(const platform::Vector2& from, const platform::Vector2& to);
  void TurnWheel(const platform::Vector2& at, float notches);
  bool PanTowards(const platform::Camera& camera, const platform::Vector3& target);
  bool PlayGesture();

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
  bool zoomedOut_ = false;
  std::deque<std::vector<platform::InputEvent>> gesture_;  // the events of each coming frame
};

}  // namespace app
