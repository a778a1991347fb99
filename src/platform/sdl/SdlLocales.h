#pragma once
// The languages the player's system asks for, most wanted first.
#include <string>
#include <vector>

namespace platform {

class SdlLocales {
 public:
  // SDL's preferred locales ("de-AT", "en"), then LC_ALL, LC_MESSAGES and LANG
  // for systems where SDL finds none.
  static std::vector<std::string> Preferred();
};

}  // namespace platform
