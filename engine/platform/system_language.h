#pragma once
// The language the user's system is set to, by its English name ("English",
// "Spanish", ...), as games pick their texts by. Read from the POSIX locale
// variables in their order of precedence, then from what the platform layer
// reports (SDL's preferred locales, for systems without those variables);
// "English" when none says otherwise.
#include <string>
#include <string_view>
#include <utility>

namespace eng {

// `language`, `lcAll`, `lcMessages`, `lang`: the values of LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG (null when unset); `platform`: the locale code the
// platform layer prefers ("es_ES", "es"; null or empty when it has none).
// Split out so it can be tested.
std::string SystemLanguageFrom(const char* language, const char* lcAll, const char* lcMessages,
                               const char* lang, const char* platform = nullptr);
std::string SystemLanguage(const char* platform = nullptr);

// The World's idea of the device language, as a service: the locale
// variables read when it is made; a front end that knows more (the
// platform's preferred locale) or a test sets it.
class DeviceLanguage {
 public:
  DeviceLanguage() : name_(SystemLanguage()) {}
  const std::string& name() const { return name_; }
  void Set(std::string name) { name_ = std::move(name); }

 private:
  std::string name_;
};

// "es_ES.UTF-8" → "Spanish"; "Unknown" for codes it does not know.
std::string LanguageNameOfCode(std::string_view code);

}  // namespace eng
