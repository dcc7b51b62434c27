/*
 * Reads the translation table once and answers label lookups from it. Start runs Load, which reads
 * the text, waits a frame, parses it and fills the member tables; `isInit` then lets Localize
 * through. Localize picks the table by language and hands it to LookUpWording, which evens out
 * line breaks before it searches.
 */
#include "game/localisation/translate.h"

#include <array>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/sequence.h"
#include "engine/core/world_api.h"
#include "engine/platform/system_language.h"

namespace game {
namespace {

// Every `from` in `s` replaced by `to`, in one pass from the left.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  // `from` must not be empty: `at` would never move on and the loop would not end.
  std::string out;
  size_t at = 0;
  for (size_t found; (found = s.find(from, at)) != std::string::npos; at = found + from.size()) {
    out.append(s, at, found - at);
    out.append(to);
  }
  if (at == 0) return;
  out.append(s, at, std::string::npos);
  s = std::move(out);
}

}  // namespace

Translate* Translate::instance = nullptr;

std::optional<std::string> LookUpWording(const TextTable& table, std::string_view text) {
  std::string copy;
  copy.reserve(text.size());
  for (char c : text)
    if (c != '\r') copy += c;
  // A line break with spaces around it is the same break.
  ReplaceAll(copy, " \n ", "\n");
  ReplaceAll(copy, " \n", "\n");
  ReplaceAll(copy, "\n ", "\n");

  // The table writes a break as "*_*", with or without a space on each side.
  for (std::string_view marker : {"*_*", "*_* ", " *_*", " *_* "}) {
    // A break between A and B is tried as "A*_*B", "A*_* B", "A *_*B" and "A *_* B"; a text
    // without breaks gives the same key four times.
    std::string key = copy;
    ReplaceAll(key, "\n", marker);
    auto it = table.find(key);
    if (it == table.end()) continue;
    std::string value = it->second;
    // Longest form first: with "*_*" ahead, "A *_* B" would keep a space on both sides of the
    // break.
    for (std::string_view form : {" *_* ", " *_*", "*_* ", "*_*"}) ReplaceAll(value, form, "\n");
    return value;
  }
  return std::nullopt;
}

void Translate::Awake() {
  instance = this;
  if (const auto* forced = world().FindService<ForcedLanguage>(); forced && !forced->name.empty())
    forcedLenguage = forced->name;
}

void Translate::OnDestroy() {
  // A later Translate may have taken `instance` in its Awake; it must keep it.
  if (instance == this) instance = nullptr;
}

void Translate::Start() { StartSequence(Load()); }

eng::Sequence Translate::Load() {
  world().DontDestroyOnLoad(entity());
  auto text = world().Service<eng::Resources>().LoadText(kTable);
  const bool found = text.has_value();
  if (found) {
    mCSV = std::move(*text);
  } else {
    eng::Log::Error(std::string("the translation table \"") + kTable +
                    "\" was not found; every text stays in its source wording");
  }
  co_await eng::NextFrame();

  TranslationTable table = ParseTranslationTable(mCSV, kTable);
  // A missing table has been named already; its emptiness is no second fault.
  if (found)
    for (const std::string& problem : table.problems) eng::Log::Error(problem);
  englishNotRevisedHashTable = std::move(table.source);
  englishhHashTable = std::move(table.english);
  spanishHashTable = std::move(table.spanish);
  // The pointers go to the members, not to `table`, which ends with this sequence.
  mHasTable = {{"English", &englishhHashTable}, {"Spanish", &spanishHashTable}};
  // Set last: Localize calls at() on `mHasTable`, which throws while the map is unfilled.
  isInit = true;
}

std::optional<std::string> Translate::Localize(std::string_view mString) const {
  if (!isInit) return std::nullopt;
  std::string language = world().Service<eng::DeviceLanguage>().name();
  eng::Log::Error(language);
  if (!forcedLenguage.empty()) language = forcedLenguage;
  const TextTable& table = *mHasTable.at(language == "Spanish" ? "Spanish" : "English");
  if (auto wording = LookUpWording(table, mString)) return wording;
  return std::string(mString);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::Translate)
