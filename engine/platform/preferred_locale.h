#pragma once
// The locale the user prefers as the platform reports it (SDL from the
// operating system on the desktop, navigator.language in the browser), for
// systems whose language is not in the POSIX locale variables. Each platform
// folder (sdl/, web/) defines it.
#include <string>

namespace eng {

// "es_ES", "es" or empty when the platform knows none.
std::string PreferredLocale();

}  // namespace eng
