#include "game/localisation/translation_table.h"

#include <cstdint>
#include <string>

namespace game {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Short enough to name a row in a message without pasting a whole paragraph.
std::string Quoted(std::string_view cell) {
  constexpr size_t kShown = 40;
  std::string s = "\"" + std::string(cell.substr(0, kShown));
  if (cell.size() > kShown) s += "...";
  return s + "\"";
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const auto b0 = static_cast<uint8_t>(text[i]);
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    size_t extra = 0;
    uint32_t cp = 0, least = 0;
    if ((b0 & 0xE0) == 0xC0) {
      extra = 1, cp = b0 & 0x1Fu, least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, cp = b0 & 0x0Fu, least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3, cp = b0 & 0x07u, least = 0x10000;
    } else {
      return false;
    }
    if (n - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto b = static_cast<uint8_t>(text[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3Fu);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

TranslationTable ParseTranslationTable(std::string_view text, std::string_view name) {
  TranslationTable t;
  // Editors that save "UTF-8 with BOM" would glue it to the first key.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::unordered_map<std::string, int> firstLine;  // key → line it was first given on
  std::string_view cells[3];
  std::string noCr;  // the row without its CRs, when it had any

  int line = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    ++line;
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    // A table saved with CRLF line ends would end its last cell in a CR,
    // which a label shows as a stray glyph; no text of a label holds one
    // (Localize drops them from the label's text too), wherever it stands.
    std::string_view row = text.substr(pos, end - pos);
    pos = end + 1;
    if (row.find('\r') != std::string_view::npos) {
      noCr.assign(row);
      std::erase(noCr, '\r');
      row = noCr;
    }
    if (row.find_first_not_of(" \t") == std::string_view::npos) continue;

    const std::string where = std::string(name) + " line " + std::to_string(line) + ": ";
    if (!IsValidUtf8(row)) {
      t.problems.push_back(where + "the row is not valid UTF-8 text; it is left out");
      continue;
    }
    size_t count = 0;
    for (size_t at = 0; count < 3;) {
      const size_t tab = row.find('\t', at);
      cells[count++] = row.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at);
      if (tab == std::string_view::npos) break;
      at = tab + 1;
    }
    const std::string_view key = cells[0];
    if (key.empty()) {
      t.problems.push_back(where + "the row has no source text in its first cell; it is left out");
      continue;
    }
    // An empty cell is a wording not written yet, not a blank label.
    const bool english = count > 1 && !cells[1].empty(), spanish = count > 2 && !cells[2].empty();
    if (!english || !spanish)
      t.problems.push_back(where + Quoted(key) + " has no " +
                           (!english && !spanish ? "English or Spanish" : english ? "Spanish" : "English") +
                           " text; it shows in its source wording there");
    if (auto [it, fresh] = firstLine.emplace(std::string(key), line); !fresh)
      t.problems.push_back(where + Quoted(key) + " was given on line " + std::to_string(it->second) +
                           " already; the first wording of each language is kept");
    t.source.emplace(std::string(key), std::string(key));
    if (english) t.english.emplace(std::string(key), std::string(cells[1]));
    if (spanish) t.spanish.emplace(std::string(key), std::string(cells[2]));
  }
  // An empty file (a save cut short, a bad copy) would otherwise pass for a
  // table that has every wording, and every label would show its key.
  if (t.source.empty())
    t.problems.push_back(std::string(name) + ": the table has no rows; every text stays in its source wording");
  return t;
}

}  // namespace game
