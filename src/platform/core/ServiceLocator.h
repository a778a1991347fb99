#pragma once
// One installed implementation per service interface. The composition root in
// src/app installs the backends; tests install their own and reset afterwards.
// The locator never owns what it holds: the installer keeps it alive while installed.
#include <cassert>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace platform {

template <class Service>
class ServiceLocator {
 public:
  static Service& Get() {
    if (!current_) throw std::logic_error(std::string("no service installed: ") + typeid(Service).name());
    return *current_;
  }
  static Service* TryGet() { return current_; }
  // Returns the previous implementation so that a scoped installer can restore it.
  static Service* Install(Service* service) {
    Service* previous = current_;
    current_ = service;
    return previous;
  }

 private:
  static inline Service* current_ = nullptr;
};

// Installs a service for the lifetime of a scope (tests, tools).
template <class Service>
class ScopedService {
 public:
  explicit ScopedService(Service& service) : previous_(ServiceLocator<Service>::Install(&service)) {}
  ~ScopedService() { ServiceLocator<Service>::Install(previous_); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  Service* previous_;
};

}  // namespace platform
