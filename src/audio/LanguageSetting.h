#pragma once
// The language setting: the settings button that cycles through the shipped
// languages. A choice is stored under "Language" and shown at once; without
// one the game follows the system's preferred locales.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

class LanguageSetting : public platform::Component {
 public:
  static constexpr const char* key = "Language";

  // The stored choice when a catalogue has it, else the best for the locales.
  static std::string StartLanguage(std::string_view stored, const std::vector<std::string>& preferredLocales);

  void Start() override;
  // Switches to the next language, stores it and shows every text in it.
  void NextLanguage();

  static void DescribeFields(platform::FieldList<LanguageSetting>& fields);

 private:
  platform::Ref<platform::Button> languageBtn;
};
