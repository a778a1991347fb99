#pragma once
// Conveniences over the preference store: a presence test, an IdleCurrency
// under a key (the same text IdleCurrency::SetIdleCurrency writes, read
// leniently: any failure gives the caller's default), and booleans stored as
// integer entries 1 / 0. Keys are used as they come.
#include <string_view>

#include "generic/IdleCurrency.h"

namespace Generic {

class Playerprefs_wrapper {
 public:
  Playerprefs_wrapper() = default;

  // Whether the store holds an entry of any kind under `key`.
  static bool IsExist(std::string_view key);
  static void SetIdleCurrency(std::string_view key, const IdleCurrency& idleCurrency);
  // The stored (Value, Exp) as read, not normalised: "0.5-1" is (0.5, 1) and
  // "7" is (7, 0). Whatever fails (a missing, empty or unreadable text, or no
  // store at all) gives `idleCurrency`.
  static IdleCurrency GetIdleCurrency(std::string_view key, const IdleCurrency& idleCurrency);
  static IdleCurrency GetIdleCurrency(std::string_view key);

  void SetBool(std::string_view key, bool value);
  // True when the integer entry (0 when missing) is not 0.
  bool GetBool(std::string_view key);
  int boolToInt(bool val) { return val ? 1 : 0; }
  bool intToBool(int val) { return val != 0; }
};

}  // namespace Generic
