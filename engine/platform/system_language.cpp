/*
 * Turns locale codes into English language names. SystemLanguage reads the environment and hands
 * the values to SystemLanguageFrom, which settles on one source and looks its code up in a fixed
 * table. The first usable source decides even when the table lacks its language, so the result can
 * be "Unknown" although a later source would have matched.
 */
#include "engine/platform/system_language.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace eng {
namespace {

// Codes must be lower-case letters only, because the lookup compares them with a lower-cased run
// of letters.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"en", "English"},   {"es", "Spanish"},   {"fr", "French"},     {"de", "German"},
    {"it", "Italian"},   {"pt", "Portuguese"}, {"ru", "Russian"},   {"ja", "Japanese"},
    {"ko", "Korean"},    {"zh", "Chinese"},   {"nl", "Dutch"},      {"pl", "Polish"},
    {"tr", "Turkish"},   {"sv", "Swedish"},   {"ca", "Catalan"},    {"eu", "Basque"},
    {"ar", "Arabic"},    {"el", "Greek"},     {"fi", "Finnish"},    {"da", "Danish"},
    {"no", "Norwegian"}, {"nb", "Norwegian"}, {"cs", "Czech"},      {"hu", "Hungarian"},
    {"ro", "Romanian"},  {"uk", "Ukrainian"}, {"he", "Hebrew"},     {"id", "Indonesian"},
    {"th", "Thai"},      {"vi", "Vietnamese"},
};

// The C and POSIX locales name no language.
bool Usable(const char* v) {
  // An empty variable counts as unset, and the prefix test below also rejects forms such as
  // "C.UTF-8".
  if (!v || !*v) return false;
  std::string_view s(v);
  return s != "C" && s != "POSIX" && s.rfind("C.", 0) != 0;
}

}  // namespace

std::string LanguageNameOfCode(std::string_view code) {
  // Only the leading letters count: "pt_BR.UTF-8" stops at the underscore and gives "pt", hence
  // "Portuguese".
  std::string lower;
  for (char c : code) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const auto& [k, name] : kLanguages)
    if (lower == k) return std::string(name);
  return "Unknown";
}

std::string SystemLanguageFrom(const char* language, const char* lcAll, const char* lcMessages,
                               const char* lang, const char* platform) {
  // LANGUAGE is a colon-separated priority list; its first entry counts.
  if (Usable(language)) {
    std::string_view first(language);
    first = first.substr(0, first.find(':'));
    // A value such as ":es" has an empty first entry and falls through to the locale variables.
    if (!first.empty()) return LanguageNameOfCode(first);
  }
  for (const char* v : {lcAll, lcMessages, lang})
    if (Usable(v)) return LanguageNameOfCode(v);
  if (Usable(platform)) return LanguageNameOfCode(platform);
  return "English";
}

std::string SystemLanguage(const char* platform) {
  return SystemLanguageFrom(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                            std::getenv("LC_MESSAGES"), std::getenv("LANG"), platform);
}

}  // namespace eng
