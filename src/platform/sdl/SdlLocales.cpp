/*
 * Gathers locale names from SDL and then the environment into one list, in order of preference,
 * possibly empty.
 */
#include "platform/sdl/SdlLocales.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {

std::vector<std::string> SdlLocales::Preferred() {
  std::vector<std::string> locales;
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    // The entry with a null language ends SDL's array.
    for (const SDL_Locale* locale = list; locale->language; ++locale)
      locales.push_back(locale->country ? std::string(locale->language) + "-" + locale->country : locale->language);
    SDL_free(list);
  }
  // Values are added as they stand, such as "de_AT.UTF-8", and duplicates are kept.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) locales.emplace_back(value);
  return locales;
}

}  // namespace platform
