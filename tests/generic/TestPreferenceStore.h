#pragma once
// The platform's in-memory preference store, installed for the life of the object.
#include <memory>

#include "platform/store/PreferenceStore.h"

namespace generic_test {

class TestPreferenceStore {
 public:
  TestPreferenceStore() : store_(platform::CreateMemoryPreferenceStore()), scope_(*store_) {}

 private:
  std::unique_ptr<platform::PreferenceStore> store_;
  platform::ScopedService<platform::PreferenceStore> scope_;
};

}  // namespace generic_test
