#pragma once
// A non-owning reference to an Object that tests false once the object has been
// destroyed (removed at the end of the frame in which Destroy was asked for).
// This is the liveness test the game relies on.
#include <cstddef>
#include <stdexcept>
#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

class MissingReferenceError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : handle_(object ? object->handle() : Handle{}) {}
  Ref(T& object) : handle_(object.handle()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : handle_(other.handle()) {}

  // The live object, or nullptr.
  T* get() const { return static_cast<T*>(Object::Resolve(handle_)); }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  Handle handle() const { return handle_; }
  bool operator==(const Ref& other) const { return handle_ == other.handle_; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* object) const { return get() == object; }

 private:
  T& Checked() const {
    T* object = get();
    if (!object) throw MissingReferenceError("reference to a destroyed or missing object");
    return *object;
  }
  Handle handle_;
};

}  // namespace platform
