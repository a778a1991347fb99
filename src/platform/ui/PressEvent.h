#pragma once
// A list of actions run one after another when a widget is pressed
// (a button's onClick). Listeners added during a run wait for the next run.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

class PressEvent {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Runs every listener in the order they were added.
  void Invoke() {
    const auto listeners = listeners_;  // a listener may add or remove listeners
    for (const auto& listener : listeners)
      if (listener) listener();
  }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace platform
