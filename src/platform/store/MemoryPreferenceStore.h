#pragma once
// A preference store that lives in memory only: same rules as the file store
// (one kind per key, the other kind reads as the default), nothing persists.
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store/PlayerPrefsService.h"

namespace platform {

class MemoryPreferenceStore : public PlayerPrefsService {
 public:
  bool HasKey(std::string_view key) const override;
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool WriteBatch(const PreferenceBatch& batch) override;

 private:
  using Value = std::variant<int, std::string>;
  // std::less<> lets lookups take a string_view without building a std::string.
  std::map<std::string, Value, std::less<>> entries_;
};

}  // namespace platform
