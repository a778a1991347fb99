/*
 * Transfers a registration between owners and removes its system from an engine that still exists.
 */
#include "platform/core/SystemRegistration.h"

#include "platform/core/Engine.h"

namespace platform {

SystemRegistration& SystemRegistration::operator=(SystemRegistration&& other) noexcept {
  if (this != &other) {
    Reset();
    // The move empties the other's pointer, so its destructor removes nothing.
    engine_ = std::move(other.engine_);
    system_ = std::exchange(other.system_, nullptr);
  }
  return *this;
}

void SystemRegistration::Reset() noexcept {
  if (engine_ && *engine_) (*engine_)->RemoveSystem(*system_);
  engine_.reset();
  system_ = nullptr;
}

}  // namespace platform
