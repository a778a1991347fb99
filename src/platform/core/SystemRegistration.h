#pragma once
#include <memory>
#include <utility>

#include "platform/core/FrameSystem.h"

namespace platform {

class Engine;

// Keeps a frame system ticked by an Engine while it lives: dropping it (or
// assigning another to it) removes the system, so a system can never be ticked
// after its owner is gone, whatever the order of members. Outliving the Engine is
// fine: it then has nothing to remove. Movable, not copyable.
class [[nodiscard]] SystemRegistration {
 public:
  SystemRegistration() = default;
  SystemRegistration(SystemRegistration&& other) noexcept { *this = std::move(other); }
  SystemRegistration& operator=(SystemRegistration&& other) noexcept;
  ~SystemRegistration() { Reset(); }
  SystemRegistration(const SystemRegistration&) = delete;
  SystemRegistration& operator=(const SystemRegistration&) = delete;

  // Removes the system now; nothing happens later.
  void Reset() noexcept;

 private:
  friend class Engine;
  SystemRegistration(std::shared_ptr<Engine*> engine, FrameSystem& system)
      : engine_(std::move(engine)), system_(&system) {}

  std::shared_ptr<Engine*> engine_;  // null inside once the Engine is gone
  FrameSystem* system_ = nullptr;
};

}  // namespace platform
