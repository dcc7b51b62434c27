// The table's text as it comes from disk: what each fault leaves in the three
// columns and how it is named; and the lookup of a label's text, line breaks
// and their markers included.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/localisation/translate.h"
#include "game/localisation/translation_table.h"

namespace game {
namespace {

// Keeps a key that is absent apart from one stored with an empty string, which indexing the map
// would blur.
std::optional<std::string> At(const TextTable& t, const std::string& key) {
  auto it = t.find(key);
  if (it == t.end()) return std::nullopt;
  return it->second;
}

// One table and what a single key must give in each column. nullopt demands that the column has no
// entry for the key, so a missing or empty cell must not be stored as an empty text.
struct TableCase {
  const char* name;
  std::string text;
  std::string key;
  std::optional<std::string> english, spanish;
  std::vector<std::string> problems;  // a fragment of each problem line, in order
};

TEST(TranslationTable, ReadsEachRowAndNamesEveryFault) {
  const TableCase cases[] = {
      {"plain", "Play\tPlay\tJugar\n", "Play", "Play", "Jugar", {}},
      {"extra columns ignored", "Play\tPlay\tJugar\tJouer\n", "Play", "Play", "Jugar", {}},
      {"no final line feed", "Play\tPlay\tJugar", "Play", "Play", "Jugar", {}},
      {"byte-order mark", "\xEF\xBB\xBFPlay\tPlay\tJugar\n", "Play", "Play", "Jugar", {}},
      {"CRLF line ends", "Play\tPlay\tJugar\r\nStore\tStore\tTienda\r\n", "Play", "Play", "Jugar", {}},
      {"a CR before a further cell", "Play\tPlay\tJugar\r\tJouer\r\n", "Play", "Play", "Jugar", {}},
      {"empty rows", "\n\r\n \t \nPlay\tPlay\tJugar\n\n", "Play", "Play", "Jugar", {}},
      {"no Spanish cell", "\n\nShort\tShort\n", "Short", "Short", std::nullopt,
       {"languages_tsv line 3: \"Short\" has no Spanish text"}},
      {"an empty English cell", "Empty\t\tVacío\n", "Empty", std::nullopt, "Vacío",
       {"line 1: \"Empty\" has no English text"}},
      {"a key alone", "Alone\n", "Alone", std::nullopt, std::nullopt,
       {"line 1: \"Alone\" has no English or Spanish text"}},
      {"no key", "\tPlay\tJugar\nPlay\tPlay\tJugar\n", "Play", "Play", "Jugar",
       {"line 1: the row has no source text"}},
      {"not UTF-8", "Play\tPl\xC3\x28y\tJugar\nPlay\tPlay\tJugar\n", "Play", "Play", "Jugar",
       {"line 1: the row is not valid UTF-8"}},
      // For each column the first row that has it wins.
      {"a repeated key", "Play\tPlay\nPlay\tPlay again\tJugar\nPlay\tAgain\tOtra\n", "Play", "Play",
       "Jugar",
       {"line 1: \"Play\" has no Spanish", "line 2: \"Play\" was given on line 1 already",
        "line 3: \"Play\" was given on line 1 already"}},
      {"a repeated key in a CRLF table", "Play\tPlay\tJugar\r\nStore\tStore\tTienda\r\nPlay\tAgain\tOtra\r\n",
       "Play", "Play", "Jugar", {"line 3: \"Play\" was given on line 1 already"}},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TranslationTable t = ParseTranslationTable(c.text, "languages_tsv");
    // The source column holds the key even when its row has no wording at all, as with Alone.
    EXPECT_EQ(At(t.source, c.key), c.key);
    EXPECT_EQ(At(t.english, c.key), c.english);
    EXPECT_EQ(At(t.spanish, c.key), c.spanish);
    // Stops the case on a wrong count, since the loop below indexes both lists with the same
    // number. The equal size also means that a problem nobody expected fails the test.
    ASSERT_EQ(t.problems.size(), c.problems.size());
    for (size_t i = 0; i < c.problems.size(); ++i)
      EXPECT_NE(t.problems[i].find(c.problems[i]), std::string::npos) << t.problems[i];
  }
}

// A table without a single usable row is a fault of its own, however it
// came to be empty.
TEST(TranslationTable, AnEmptyTableIsNamed) {
  for (const char* text : {"", "\n \t\r\n", "\tPlay\tJugar\n"}) {
    const TranslationTable t = ParseTranslationTable(text, "languages_tsv");
    ASSERT_FALSE(t.problems.empty()) << text;
    EXPECT_NE(t.problems.back().find("languages_tsv: the table has no rows"), std::string::npos)
        << t.problems.back();
  }
}

TEST(TranslationTable, NothingButWellFormedUtf8Passes) {
  // The accepted sample holds characters of one to four bytes: a space, ñ, € and the emoji. The
  // empty string counts as valid.
  const std::pair<const char*, bool> cases[] = {
      {"ñ á é í ó ú ¡ ¿ € 😀", true}, {"", true},
      {"\xC3", false},                  // cut short
      {"\xC3\x28", false},              // not a continuation byte
      {"\xC0\x80", false},              // overlong NUL
      {"\xE0\x80\xAF", false},          // overlong '/'
      {"\xED\xA0\x80", false},          // a surrogate
      {"\xF4\x90\x80\x80", false},      // past U+10FFFF
      {"\xFF", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidUtf8(text), valid) << text;
}

TEST(LookUpWording, MatchesALineBreakInTheFourMarkerFormsInOrder) {
  // Each key form is dropped in turn: the next one in the order of
  // preference is the one found.
  const char* forms[] = {"GAME*_*OVER", "GAME*_* OVER", "GAME *_*OVER", "GAME *_* OVER"};
  // The number in each value tells which key was found. With first at 2, only the last two forms
  // are in the table, and the answer must end in 2, not 3.
  for (int first = 0; first < 4; ++first) {
    TextTable table;
    for (int i = first; i < 4; ++i) table[forms[i]] = "FIN *_* " + std::to_string(i);
    // The value's own marker, with a space on both sides, comes back as a bare line break.
    EXPECT_EQ(LookUpWording(table, "GAME\nOVER"), "FIN\n" + std::to_string(first)) << forms[first];
  }
}

TEST(LookUpWording, NormalisesTheLabelAndTurnsTheValuesMarkersIntoBreaks) {
  // The value under A has its markers with spaces on both sides, before, on neither side and
  // after, and each must shrink to one line break without spaces.
  const TextTable table = {{"GAME *_* OVER", "FIN *_* DEL JUEGO"},
                           {"A", "1 *_* 2 *_*3*_* 4*_*5"},
                           {"Play", "Jugar"}};
  // On the label's side, spaces and a CR next to the break are dropped before the lookup, and so
  // is a CR at the end. A plain space is not a break, so GAME OVER misses the row, and play misses
  // because case counts.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"GAME\nOVER", "FIN\nDEL JUEGO"},    {"GAME \n OVER", "FIN\nDEL JUEGO"},
      {"GAME \nOVER", "FIN\nDEL JUEGO"},   {"GAME\n OVER", "FIN\nDEL JUEGO"},
      {"GAME\r\nOVER", "FIN\nDEL JUEGO"},  {"A", "1\n2\n3\n4\n5"},
      {"Play", "Jugar"},                   {"Play\r", "Jugar"},
      {"GAME OVER", std::nullopt},         {"play", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(LookUpWording(table, text), expected) << text;
}

}  // namespace
}  // namespace game
