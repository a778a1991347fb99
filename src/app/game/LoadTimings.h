#pragma once
// The figures of --timings: how long a level reload keeps the player waiting,
// against the median frame of ordinary play. A reload is timed from the start of
// the frame that asks for it (the frame in which Next is clicked; the scene is
// replaced at that frame's end) to the end of the new level's first frame, which
// runs its Start steps. Those two frames are left out of the ordinary-play median.
// Registered with the Engine only to hear of scene loads; the session brackets
// each frame with FrameStarted / FrameEnded. The steps of start-up, from the
// session's construction to the end of the first frame, print as one line.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/FrameSystem.h"

namespace app {

class LoadTimings : public platform::FrameSystem {
 public:
  using Clock = std::chrono::steady_clock;

  void Tick() override {}
  void OnSceneUnloading() override { loadInFrame_ = true; }

  // Ends a start-up step that began where the previous one ended.
  void StartupStepDone(const std::string& step);

  void FrameStarted();
  // Prints a line when the frame ended a reload.
  void FrameEnded();
  // Prints the steady clock (CLOCK_MONOTONIC) reading of now, right after the
  // window's first buffer swap, for a launcher that timed the exec.
  static void PrintFirstFramePresented();
  // The line printed at exit: reload median and maximum against the median frame.
  void PrintSummary() const;

  double MedianFrameMs() const;
  const std::vector<double>& loadsMs() const { return loadsMs_; }

 private:
  Clock::time_point stepStart_ = Clock::now();
  std::string startupSteps_;
  Clock::time_point frameStart_{};
  Clock::time_point loadFrameStart_{};
  double loadFrameMs_ = 0;  // the frame that replaced the scene
  bool loadInFrame_ = false;
  bool firstFrameOfLevel_ = false;
  bool firstFrameOfRun_ = true;
  std::vector<double> ordinaryFramesMs_;
  std::vector<double> loadsMs_;
};

}  // namespace app
