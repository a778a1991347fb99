#pragma once
// A map-based preference store for the generic tests, installed for the life of
// the object.
#include <map>
#include <string>
#include <variant>

#include "platform/PreferenceStore.h"

namespace generic_test {

class TestPreferenceStore : public platform::PreferenceStore {
 public:
  TestPreferenceStore() : scope_(*this) {}

  bool HasKey(std::string_view key) const override { return entries_.count(std::string(key)) != 0; }
  int GetInt(std::string_view key, int defaultValue) const override {
    auto it = entries_.find(std::string(key));
    if (it == entries_.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
    return std::get<int>(it->second);
  }
  void SetInt(std::string_view key, int value) override { entries_[std::string(key)] = value; }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    auto it = entries_.find(std::string(key));
    if (it == entries_.end() || !std::holds_alternative<std::string>(it->second)) return std::string(defaultValue);
    return std::get<std::string>(it->second);
  }
  void SetString(std::string_view key, std::string_view value) override {
    entries_[std::string(key)] = std::string(value);
  }
  void DeleteKey(std::string_view key) override { entries_.erase(std::string(key)); }
  void DeleteAll() override { entries_.clear(); }

 private:
  std::map<std::string, std::variant<int, std::string>> entries_;
  platform::ScopedService<platform::PreferenceStore> scope_;
};

}  // namespace generic_test
