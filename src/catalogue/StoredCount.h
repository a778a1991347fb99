#pragma once
// An integer in the preference store that is created as 0 on its first read.
// Safe to write back: the store answers HasKey from the rows it holds, so a key
// reads as missing only when it truly is, never after a failed read.
#include <cstdint>
#include <string_view>

#include "platform/store/PlayerPrefs.h"

class StoredCount {
 public:
  static std::int32_t ReadCreatingZero(std::string_view key) {
    if (platform::PlayerPrefs::HasKey(key)) return platform::PlayerPrefs::GetInt(key);
    platform::PlayerPrefs::SetInt(key, 0);
    return 0;
  }
};
