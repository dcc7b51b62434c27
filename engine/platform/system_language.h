#pragma once
// The language the user's system is set to, by its English name ("English",
// "Spanish", ...), as games pick their texts by. Read from the POSIX locale
// variables in their order of precedence; "English" when none says otherwise.
#include <string>
#include <string_view>

namespace eng {

// `language`, `lcAll`, `lcMessages`, `lang`: the values of LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG (null when unset). Split out so it can be tested.
std::string SystemLanguageFrom(const char* language, const char* lcAll, const char* lcMessages,
                               const char* lang);
std::string SystemLanguage();

// "es_ES.UTF-8" → "Spanish"; "Unknown" for codes it does not know.
std::string LanguageNameOfCode(std::string_view code);

}  // namespace eng
