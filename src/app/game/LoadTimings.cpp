/*
 * Measures start-up steps, ordinary frames and level loads, and prints them as timing lines.
 * FrameStarted and FrameEnded must bracket each frame. A level load spans two frames, the one that
 * replaces the scene and the one after it, so flags carry its state from one FrameEnded to the
 * next. Neither of those frames, nor the first of the run, enters the median that loads are
 * compared with.
 */
#include "app/game/LoadTimings.h"

#include <algorithm>
#include <cstdio>

namespace app {
namespace {

double Milliseconds(LoadTimings::Clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

// Takes a copy because nth_element reorders it. For {4, 1, 3, 2} it places 3 at the middle, the
// largest value before it is 2, and the result is 2.5.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  if (values.size() % 2 == 1) return *middle;
  return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// Gives 0 while no ordinary frame has been measured, instead of dividing by zero.
double Frames(double milliseconds, double medianFrameMs) {
  return medianFrameMs > 0 ? milliseconds / medianFrameMs : 0;
}

}  // namespace

// Each step lasts from the previous call to this one, so the calls must follow the order of the
// work.
void LoadTimings::StartupStepDone(const std::string& step) {
  const Clock::time_point now = Clock::now();
  char figure[32];
  std::snprintf(figure, sizeof figure, " %.1f ms", Milliseconds(now - stepStart_));
  if (!startupSteps_.empty()) startupSteps_ += ", ";
  startupSteps_.append(step).append(figure);
  stepStart_ = now;
}

void LoadTimings::FrameStarted() {
  frameStart_ = Clock::now();
  loadInFrame_ = false;
}

void LoadTimings::FrameEnded() {
  const Clock::time_point end = Clock::now();
  // Decided before the flags are cleared below.
  const bool ordinary = !firstFrameOfRun_ && !firstFrameOfLevel_ && !loadInFrame_;
  if (firstFrameOfRun_) {
    StartupStepDone("first frame");
    std::printf("timing: start-up: %s\n", startupSteps_.c_str());
  }
  firstFrameOfRun_ = false;
  if (ordinary) ordinaryFramesMs_.push_back(Milliseconds(end - frameStart_));
  if (firstFrameOfLevel_) {
    firstFrameOfLevel_ = false;
    // Counted from the start of the frame that replaced the scene: if that frame took 40 ms and
    // this one ends 60 ms after that start, the line shows 60, split into 40 and 20.
    const double load = Milliseconds(end - loadFrameStart_);
    loadsMs_.push_back(load);
    const double medianFrame = MedianFrameMs();
    std::printf("timing: level load %.1f ms = %.2f frames (%.1f ms replacing the scene, %.1f ms its first frame; "
                "median frame %.2f ms)\n",
                load, Frames(load, medianFrame), loadFrameMs_, load - loadFrameMs_, medianFrame);
    std::fflush(stdout);
  }
  // Must follow the block above; placed before it, a load would be closed in the very frame that
  // began it.
  if (loadInFrame_) {
    loadFrameStart_ = frameStart_;
    loadFrameMs_ = Milliseconds(end - frameStart_);
    firstFrameOfLevel_ = true;
  }
}

void LoadTimings::PrintFirstFramePresented() {
  // A raw clock reading, not a duration, so it only means something against another reading of the
  // same clock.
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch());
  std::printf("timing: first frame presented at %lld ns\n", static_cast<long long>(now.count()));
  std::fflush(stdout);
}

double LoadTimings::MedianFrameMs() const { return Median(ordinaryFramesMs_); }

void LoadTimings::PrintSummary() const {
  const double medianFrame = MedianFrameMs();
  // Leaves early because max_element on an empty list has no value to read.
  if (loadsMs_.empty()) {
    std::printf("timing: no level loads; median frame %.2f ms over %zu frames\n", medianFrame,
                ordinaryFramesMs_.size());
    return;
  }
  const double median = Median(loadsMs_);
  const double longest = *std::max_element(loadsMs_.begin(), loadsMs_.end());
  std::printf(
      "timing: %zu level loads: median %.1f ms = %.2f frames, max %.1f ms = %.2f frames; median frame %.2f ms over "
      "%zu frames\n",
      loadsMs_.size(), median, Frames(median, medianFrame), longest, Frames(longest, medianFrame), medianFrame,
      ordinaryFramesMs_.size());
}

}  // namespace app
