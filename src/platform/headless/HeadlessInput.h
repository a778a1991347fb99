#pragma once
// Input without a window: plays an input script, each event at the start of
// its frame (or of the first frame after it, if that frame was skipped).
// Events queued by code (an automatic player) join those of the script.
#include <cstddef>
#include <vector>

#include "platform/input/InputState.h"
#include "platform/headless/InputScript.h"

namespace platform {

class HeadlessInput : public InputState {
 public:
  HeadlessInput() = default;
  explicit HeadlessInput(std::vector<ScriptedInputEvent> script) : script_(std::move(script)) {}

  // True once every scripted event has been applied.
  bool scriptFinished() const { return next_ >= script_.size(); }

 protected:
  void CollectEvents() override;

 private:
  std::vector<ScriptedInputEvent> script_;  // ordered by frame
  std::size_t next_ = 0;
};

}  // namespace platform
