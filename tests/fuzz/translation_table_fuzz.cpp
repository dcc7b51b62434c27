// The translation table as found on disk ("languages_tsv"), read by the
// parser Translate uses, then looked up as the labels do.
//
// Properties: every entry is well-formed UTF-8 with no tab, line feed or
// CR; every translated key is a source key; each key (written
// without break markers) finds its own wording; the same table saved
// with CRLF line ends or a byte-order mark reads the same.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/localisation/translate.h"
#include "game/localisation/translation_table.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool CleanCell(const std::string& s) {
  return game::IsValidUtf8(s) && s.find('\t') == std::string::npos &&
         s.find('\n') == std::string::npos && s.find('\r') == std::string::npos;
}

void CheckTable(const game::TextTable& table, const game::TextTable& source) {
  for (const auto& [key, value] : table) {
    FUZZ_CHECK(!key.empty() && CleanCell(key) && CleanCell(value));
    FUZZ_CHECK(source.count(key) == 1);
    if (key.find("*_*") != std::string::npos) continue;
    const auto found = game::LookUpWording(table, key);
    FUZZ_CHECK(found.has_value());
    FUZZ_CHECK(found->size() <= value.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::TranslationTable t = game::ParseTranslationTable(text, "languages_tsv");
  CheckTable(t.source, t.source);
  CheckTable(t.english, t.source);
  CheckTable(t.spanish, t.source);
  for (const auto& [key, value] : t.source) FUZZ_CHECK(key == value);

  // Odd texts a label may hold: the table's text itself, line breaks and all.
  (void)game::LookUpWording(t.english, text);

  if (text.find('\r') == std::string_view::npos && text.rfind("\xEF\xBB\xBF", 0) != 0) {
    std::string crlf = "\xEF\xBB\xBF";
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const game::TranslationTable again = game::ParseTranslationTable(crlf, "languages_tsv");
    FUZZ_CHECK(again.source == t.source);
    FUZZ_CHECK(again.english == t.english);
    FUZZ_CHECK(again.spanish == t.spanish);
    FUZZ_CHECK(again.problems == t.problems);
  }
  return 0;
}
