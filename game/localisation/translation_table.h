#pragma once
// The translation table as text: one row per line (LF), cells split by tabs,
// no quoting. Cell 0 is the source wording and the key, cell 1 the English
// wording, cell 2 the Spanish one; further cells are ignored. A key given on
// several rows keeps, for each column, the first row's cell.
//
// Faults are mended where the intent is plain and named otherwise, one line
// each with the row's line number: a byte-order mark and carriage returns
// (CRLF line ends) are dropped, blank rows skipped; a row that is not UTF-8 or has no key
// is left out, and a row without an English or a Spanish cell (or with an
// empty one) adds only what it has. Whatever is missing stays in its source
// wording on screen.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

// Key → wording in one language.
using TextTable = std::unordered_map<std::string, std::string>;

struct TranslationTable {
  TextTable source;   // key → cell 0 (the key itself)
  TextTable english;  // key → cell 1
  TextTable spanish;  // key → cell 2
  std::vector<std::string> problems;  // "<name> line N: ..." for each fault
};

// `name` starts every problem line ("languages_tsv").
TranslationTable ParseTranslationTable(std::string_view text, std::string_view name);

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code
// points past U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace game
