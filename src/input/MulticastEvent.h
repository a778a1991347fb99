#pragma once
// An ordered list of handlers that everyone may subscribe to (+=) and
// unsubscribe from (-=), and that only `Owner` may raise. The same handler may
// be registered more than once and then runs once per registration.
//
// Copy on write: subscribing and unsubscribing replace the list as a whole, so
// a raise under way keeps invoking the list it started with, even when one of
// its handlers subscribes or unsubscribes. Main thread only.
#include <algorithm>
#include <memory>
#include <vector>

template <class Owner, class Handler>
class MulticastEvent {
 public:
  MulticastEvent() = default;
  MulticastEvent(const MulticastEvent&) = delete;
  MulticastEvent& operator=(const MulticastEvent&) = delete;

  // Appends the handler at the end of the list.
  MulticastEvent& operator+=(Handler handler) {
    auto next = std::make_shared<List>(*handlers_);
    next->push_back(std::move(handler));
    handlers_ = std::move(next);
    return *this;
  }

  // Removes the most recent registration of an equal handler; none, nothing changes.
  MulticastEvent& operator-=(const Handler& handler) {
    const auto latest = std::find(handlers_->rbegin(), handlers_->rend(), handler);
    if (latest == handlers_->rend()) return *this;
    auto next = std::make_shared<List>(*handlers_);
    next->erase(next->begin() + (std::distance(latest, handlers_->rend()) - 1));
    handlers_ = std::move(next);
    return *this;
  }

 private:
  friend Owner;
  using List = std::vector<Handler>;

  bool empty() const { return handlers_->empty(); }

  // Every handler in subscription order, each with the same arguments.
  template <class... Args>
  void Raise(Args&... args) const {
    const std::shared_ptr<const List> snapshot = handlers_;
    for (const Handler& handler : *snapshot) handler(args...);
  }

  std::shared_ptr<const List> handlers_ = std::make_shared<const List>();
};
