#pragma once
// A callable bound to one subscriber object and one of its member functions.
// Two handlers are equal when both bind the same object and the same member
// function, so a subscriber can later unsubscribe with a freshly made handler.
// The handler does not keep its subscriber alive: it must not be invoked once
// the subscriber is gone (hub and subscribers die together with their scene).
#include <array>
#include <cstring>
#include <functional>
#include <typeindex>
#include <typeinfo>
#include <utility>

template <class... Args>
class BoundHandler {
 public:
  template <class Subscriber>
  BoundHandler(Subscriber& subscriber, void (Subscriber::*method)(Args...))
      : subscriber_(&subscriber),
        methodType_(typeid(method)),
        call_([&subscriber, method](Args... args) { (subscriber.*method)(std::forward<Args>(args)...); }) {
    static_assert(sizeof(method) <= sizeof(MethodBytes), "member function pointer larger than expected");
    std::memcpy(method_.data(), &method, sizeof(method));
  }

  void operator()(Args... args) const { call_(std::forward<Args>(args)...); }

  bool operator==(const BoundHandler& other) const {
    return subscriber_ == other.subscriber_ && methodType_ == other.methodType_ && method_ == other.method_;
  }

 private:
  // A member function pointer's bytes identify the function; unused bytes stay zero.
  using MethodBytes = std::array<unsigned char, 4 * sizeof(void*)>;

  const void* subscriber_;
  std::type_index methodType_;
  MethodBytes method_{};
  std::function<void(Args...)> call_;
};
