#include "engine/platform/preferred_locale.h"

#include <SDL.h>

namespace eng {

std::string PreferredLocale() {
  // Needs no SDL_Init: SDL asks the system directly.
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return {};
  std::string code;
  if (locales[0].language) {
    code = locales[0].language;
    if (locales[0].country) code += std::string("_") + locales[0].country;
  }
  SDL_free(locales);
  return code;
}

}  // namespace eng
