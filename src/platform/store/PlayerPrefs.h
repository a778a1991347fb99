#pragma once
// Static access to the installed PlayerPrefsService, named as the game code reads it:
//   platform::PlayerPrefs::SetInt("currentLevel", 3);
// Required (see ServiceLocator.h): with no store installed every call throws
// std::logic_error, since a made-up stored value would be a lost one.
#include <string>
#include <string_view>

#include "platform/core/ServiceLocator.h"
#include "platform/store/PlayerPrefsService.h"

namespace platform {

class PlayerPrefs {
 public:
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
    return Store().GetString(key, defaultValue);
  }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static bool WriteBatch(const PreferenceBatch& batch) { return Store().WriteBatch(batch); }

 private:
  static PlayerPrefsService& Store() { return ServiceLocator<PlayerPrefsService>::Get(); }
};

}  // namespace platform
