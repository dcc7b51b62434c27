#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/platform/preferred_locale.h"

namespace {

// navigator.language ("es-ES"), or nothing where there is no navigator (node).
EM_JS(char*, ZsNavigatorLanguage, (), {
  const code = (typeof navigator === 'object' && navigator.language) || "";
  return allocateUTF8(code);
});

}  // namespace

namespace eng {

std::string PreferredLocale() {
  char* raw = ZsNavigatorLanguage();
  std::string code = raw ? raw : "";
  free(raw);
  // The locale form the rest of the platform reads: "es-ES" -> "es_ES".
  for (char& c : code)
    if (c == '-') c = '_';
  return code;
}

}  // namespace eng
