#pragma once
// The locale the user prefers as SDL reports it from the operating system,
// for systems whose language is not in the POSIX locale variables.
#include <string>

namespace eng {

// "es_ES", "es" or empty when SDL knows none.
std::string SdlPreferredLocale();

}  // namespace eng
