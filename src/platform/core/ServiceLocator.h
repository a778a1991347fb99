#pragma once
// One installed implementation per service interface. The composition root in
// src/app installs the backends; tests install their own and reset afterwards.
// The locator never owns what it holds: the installer keeps it alive while installed.
//
// Every service follows two rules.
//
// Names: the interface is `XService` (XService.h), with its backends behind it.
// Game code calls it through the facade `X`, a class of static calls in X.h:
// Input, Haptics, Tween, PlayerPrefs, Social, Analytics. A service that the game
// reaches only through components has no facade of its own (AudioService through
// AudioSource, NavigationService through NavMeshAgent). No other names: no
// aliases of ServiceLocator<...>. (The run's AssetLibrary is held here too; it
// is content, one concrete class with no backends, so it is no service.)
//
// A missing service: what the caller does with the answer decides.
// - Optional services are those the game plays on without, as on a machine that
//   lacks the device: input, audio, haptics, navigation, the social and analytics
//   SDKs. With none installed, calls are dropped silently and queries answer as
//   a backend with nothing there would (no pointer, no touches, nothing playing,
//   never initialised); the facade or component uses TryGet.
// - Required services are those whose answer the caller depends on and that no
//   default can stand in for: PlayerPrefs (a made-up value would be a lost one)
//   and Tween (the caller holds the handle). With none installed every call
//   throws std::logic_error naming the service; the facade uses Get.
// Each service's header says which kind it is.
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
