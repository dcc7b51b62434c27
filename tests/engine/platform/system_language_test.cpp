/*
 * Checks which language name comes out of the locale variables and the platform's preference. The
 * values are passed as arguments, so the process environment plays no part.
 */
#include "engine/platform/system_language.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(SystemLanguage, FollowsThePosixPrecedence) {
  struct Case {
    const char *language, *lcAll, *lcMessages, *lang;
    const char* expected;
    const char* platform = nullptr;
  };
  // The first entry of a language list wins, so "es:en" gives Spanish. Empty, C and POSIX values
  // are passed over, which is how one row gets as far as es_MX. With nothing left the answer is
  // English, but an unknown code gives Unknown.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, "English"},
      {nullptr, nullptr, nullptr, "es_ES.UTF-8", "Spanish"},
      {nullptr, "fr_FR", nullptr, "es_ES.UTF-8", "French"},
      {nullptr, nullptr, "de_DE", "es_ES", "German"},
      {"es:en", "fr_FR", nullptr, nullptr, "Spanish"},
      {"", "C", "POSIX", "es_MX", "Spanish"},
      {nullptr, nullptr, nullptr, "C.UTF-8", "English"},
      {nullptr, nullptr, nullptr, "xx_YY", "Unknown"},
      // The platform's own preference comes after every locale variable.
      {nullptr, nullptr, nullptr, nullptr, "Spanish", "es"},
      {nullptr, nullptr, nullptr, "C", "Spanish", "es_MX"},
      {nullptr, nullptr, nullptr, "fr_FR", "French", "es"},
      {nullptr, nullptr, nullptr, nullptr, "English", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SystemLanguageFrom(c.language, c.lcAll, c.lcMessages, c.lang, c.platform),
              c.expected)
        << (c.lang ? c.lang : "-");
}

}  // namespace
}  // namespace eng
