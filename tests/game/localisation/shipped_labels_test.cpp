// Every wording on screen has its row: each label of every shipped scene and
// template whose text has a letter in it carries a localising component, and
// the shipped table gives that text in English and in Spanish. Labels
// without letters show what the code writes (level, kills, prices). After a
// merge, tools/lang/localize_labels.py puts the components back.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/entity.h"
#include "engine/platform/system_language.h"
#include "engine/ui/label.h"
#include "game/localisation/localize_rich_text.h"
#include "game/localisation/localize_text_mesh.h"
#include "game/localisation/translate.h"
#include "game/localisation/translation_table.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A letter, or any character past ASCII (as the tool counts them).
bool ShowsWording(const std::string& text) {
  // Read as unsigned char because isalpha is undefined for negative values, and the bytes of
  // accented UTF-8 letters are negative where char is signed. "x2" and "É" show wording; "12" and
  // "" do not.
  for (unsigned char c : text)
    if (std::isalpha(c) || c >= 0x80) return true;
  return false;
}

// Builds the path from the node upwards, putting each parent's name in front until the parent
// index is negative, which marks a root. A node C under B under the root A gives "A/B/C".
std::string PathOf(const eng::Template& t, int node) {
  std::string path = t.nodes[static_cast<size_t>(node)].name;
  for (int p = t.nodes[static_cast<size_t>(node)].parent; p >= 0; p = t.nodes[static_cast<size_t>(p)].parent)
    path = t.nodes[static_cast<size_t>(p)].name + "/" + path;
  return path;
}

// The names of the templates under Resources: JSON files that are neither data
// assets ("type") nor other asset kinds (which name no entity).
std::vector<std::string> TemplateNames(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    // Parsing with exceptions turned off gives a discarded value for malformed text; that is not
    // an object, so the next check skips the file instead of ending the walk.
    const nlohmann::json doc = nlohmann::json::parse(std::ifstream(e.path()), nullptr, false);
    if (!doc.is_object() || doc.contains("type") || !(doc.contains("name") || doc.contains("base")))
      continue;
    // Drops the extension and uses forward slashes on every platform, giving the form LoadTemplate
    // takes: Resources/Enemies/X.json becomes "Enemies/X".
    const fs::path rel = fs::relative(e.path(), root);
    names.push_back((rel.parent_path() / rel.stem()).generic_string());
  }
  return names;
}

TEST(ShippedLabels, EveryWordingHasALocalisingComponentAndARow) {
  eng::World world;
  eng::Resources& res = world.Service<eng::Resources>();
  const fs::path resources = fs::path(ZS_ASSETS_DIR) / "Resources";
  res.SetRoots({resources, fs::path(ZS_GENERATED_DIR)});
  res.SetScenesDir(fs::path(ZS_ASSETS_DIR) / "Scenes");
  res.LoadDataAsset("Data/Layers");

  // Read through the same resource roots as the templates, so the test sees the table that ships
  // with them.
  const std::optional<std::string> text = res.LoadText(Translate::kTable);
  ASSERT_TRUE(text) << "no " << Translate::kTable << " among the resources";
  const TranslationTable table = ParseTranslationTable(*text, Translate::kTable);

  // Scenes are listed by name, so a new scene must be added here; templates are found by walking
  // the folder.
  std::vector<eng::LoadResult<const eng::Template>> templates;
  for (const char* scene : {"Loading", "Game"}) templates.push_back(res.LoadSceneTemplate(scene));
  for (const std::string& name : TemplateNames(resources)) templates.push_back(res.LoadTemplate(name));

  // Collected rather than asserted one by one, so a single run lists each label that needs work. A
  // template that fails to load stops the test instead.
  std::vector<std::string> faults;
  int wordings = 0;
  for (const auto& t : templates) {
    ASSERT_TRUE(t) << t.error;
    for (size_t n = 0; n < t->nodes.size(); ++n) {
      const eng::TemplateNode& node = t->nodes[n];
      // Reset for each node: the localising component must sit on the same node as the label, but
      // may come before or after it.
      bool localised = false;
      std::string shown;
      bool hasLabel = false;
      for (const eng::TemplateComponent& c : node.components) {
        // Without a type there is nothing to compare, and the checks below would follow a null
        // pointer.
        if (!c.type) continue;
        if (c.type->type == typeid(localizeRichText) || c.type->type == typeid(localizeTextMesh))
          localised = true;
        if (c.type->type == typeid(eng::Label)) {
          hasLabel = true;
          // Makes a component with the template's values without spawning an entity. typeid has
          // matched the exact type, so the cast is valid; the text is copied out because the label
          // is destroyed at the end of this block.
          const std::unique_ptr<eng::Component> label = eng::ConfiguredCopy(c);
          shown = static_cast<const eng::Label&>(*label).text;
        }
      }
      // Labels showing only digits or signs are passed over here, before they count as wordings.
      if (!hasLabel || !ShowsWording(shown)) continue;
      ++wordings;
      const std::string where = t->file + ": " + PathOf(*t, static_cast<int>(n)) + ": \"" + shown + "\"";
      // The three checks are independent, so one label can add up to three faults. Both languages
      // are looked up by the text in the template, which serves as the key.
      if (!localised) faults.push_back(where + " has no localising component");
      if (!LookUpWording(table.english, shown)) faults.push_back(where + " has no English row");
      if (!LookUpWording(table.spanish, shown)) faults.push_back(where + " has no Spanish row");
    }
  }
  std::string listing;
  for (const std::string& f : faults) listing += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " label(s) (tools/lang/localize_labels.py adds the "
                              << "components):" << listing;
  // Without a lower bound, a walk that found no labels would pass with an empty list of faults.
  EXPECT_GT(wordings, 30) << "the walk found the labels";
}

TEST(ShippedLabels, TheLobbyShowsInSpanish) {
  testing_support::GameRun run;
  ASSERT_TRUE(run.started()) << run.startError();
  // The language is set before the game goes on to the lobby, so the labels checked below are
  // looked up in Spanish.
  run.world().Service<eng::DeviceLanguage>().Set("Spanish");
  ASSERT_TRUE(run.UntilLobby());
  run.Frames(2);
  // The last entry has no letters: the level number must come through unchanged beside the
  // translated labels.
  const std::pair<const char*, const char*> shown[] = {
      {"Canvas/Lobby/Hint", "TOCA Y MANTÉN"},
      {"Canvas/Lobby/LevelCaption", "NIVEL"},
      {"Canvas/Lobby/StoreButton/Label", "TIENDA"},
      {"Canvas/Lobby/Level", "1"},
  };
  for (const auto& [path, text] : shown) {
    eng::Entity* e = run.world().Find(path);
    ASSERT_NE(e, nullptr) << path;
    EXPECT_EQ(e->GetComponent<eng::Label>()->text, text) << path;
  }
}

}  // namespace
}  // namespace game
