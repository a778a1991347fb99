#pragma once
// The platform's in-memory preference store, installed for the life of the object.
#include <memory>

#include "platform/store/PlayerPrefsService.h"

namespace generic_test {

class TestPreferenceStore {
 public:
  TestPreferenceStore() : store_(platform::CreateMemoryPreferenceStore()), scope_(*store_) {}

 private:
  std::unique_ptr<platform::PlayerPrefsService> store_;
  platform::ScopedService<platform::PlayerPrefsService> scope_;
};

}  // namespace generic_test
