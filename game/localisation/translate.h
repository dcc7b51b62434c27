#pragma once
// Translate: the game's texts in the device's language. At start it reads the
// table "languages_tsv" (see translation_table.h) and, one frame later, offers
// Localize, which gives a source wording in Spanish when the language is
// "Spanish" and in English for every other language. The localising
// components on the labels reach it through `instance`. One per run; it lives
// across scene loads.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "game/localisation/translation_table.h"

namespace game {

// The --language choice of the run, a World service; Translate takes it as
// its `forcedLenguage` when it is made and the name is not empty.
struct ForcedLanguage {
  std::string name;
};

// The table's wording of `text`, found under the first of its four key forms
// the table holds (see Translate::Localize); nullopt when it holds none.
std::optional<std::string> LookUpWording(const TextTable& table, std::string_view text);

class Translate : public eng::Component {
  ENG_COMPONENT(Translate)

 public:
  static constexpr const char* kTable = "languages_tsv";
  static Translate* instance;

  std::string forcedLenguage;  // used instead of the device language when not empty
  std::string mCSV;            // the table's text as read
  // "English" and "Spanish" → the tables below.
  std::unordered_map<std::string, const TextTable*> mHasTable;
  TextTable englishNotRevisedHashTable;  // key → the key itself
  TextTable englishhHashTable;           // key → English
  TextTable spanishHashTable;            // key → Spanish
  bool isInit = false;                   // the tables are ready

  Translate() = default;
  Translate(const Translate&) = delete;  // mHasTable points into this object
  Translate& operator=(const Translate&) = delete;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // `mString` in the language in use; itself when the table does not have
  // it; nothing until the table has loaded.
  std::optional<std::string> Localize(std::string_view mString) const;

  static void Reflect(eng::Fields<Translate>& f) {
    f.Field("forcedLenguage", &Translate::forcedLenguage);
  }

 private:
  eng::Sequence Load();
};

}  // namespace game
