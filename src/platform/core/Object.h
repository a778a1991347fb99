#pragma once
// Base of everything a Ref can point at: scene objects, components, assets.
// Each object holds a slot in one process-wide table; a slot's generation is
// bumped when its object dies, so a stale handle can never reach a newer object
// that reuses the slot.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Handle {
  std::uint32_t index = 0;  // 0 is the null handle
  std::uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  Handle handle() const { return handle_; }

  // Resolves a handle to its live object, or nullptr once the object has died.
  // Inline: the frame resolves several handles per vehicle.
  static Object* Resolve(Handle handle) {
    if (handle.index == 0 || !slots_ || handle.index >= slots_->size()) return nullptr;
    const Slot& slot = (*slots_)[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
  }
  // Number of live objects; for leak checks in tests and the soak run.
  static std::size_t LiveCount();

 protected:
  Object();

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  friend struct ObjectTable;
  static inline const std::vector<Slot>* slots_ = nullptr;  // the table's, once it is made
  Handle handle_;
};

}  // namespace platform
