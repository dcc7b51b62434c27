// The store's items against the progress record: an item numbered beyond its
// kind's ownership array, or priced below 0, is refused when the store's file
// loads, naming the item; the shipped store sells each skin, ability and pet
// exactly once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/entity.h"
#include "game/core/global_constants.h"
#include "game/store/purchable_button.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::TempDir;

// Puts a test's own files beside the shipped content, so that a small template written here can
// build on the real store and change a single item of it.
class StoreLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's directory is one more root after the shipped and generated ones. Its templates
    // live under "Bad/", which gives them names of their own.
    resources().SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources",
                          std::filesystem::path(ZS_GENERATED_DIR), dir.path() / "Resources"});
    resources().SetScenesDir(std::filesystem::path(ZS_ASSETS_DIR) / "Scenes");
  }
  eng::Resources& resources() { return world.Service<eng::Resources>(); }
  // Returns the full path, because the tests look for it in the error text.
  std::string Write(const std::string& relative, const std::string& text) {
    const std::filesystem::path file = dir.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before any load.
    std::ofstream(file) << text;
    return file.string();
  }

  // Declared before world, so the directory is removed only after the world and its resources are
  // gone.
  TempDir dir;
  eng::World world;
};

struct BadItem {
  const char* label;
  const char* path;  // of the item in the store
  // Sets just the fields it names; the rest keep the shipped values. In SkinTurnedPetPastTheArray
  // only the kind changes: id 9 fits the skins' 0..11 but not the pets' 0..5.
  const char* item;  // the PurchableButton entry overriding it
  const char* error;
};

// Ids 6 and 12 are the first past the ends of their arrays, and -1 the last before the start, so a
// bound that is off by one is caught.
const BadItem kBadItems[] = {
    {"AbilityPastTheArray", "Window/Habilities/Hability5", R"({"type": "PurchableButton", "id": 6})",
     "PurchableButton.id: item 6 is no hability: the ownership array has entries 0..5"},
    {"SkinPastTheArray", "Window/Skins/Skin11", R"({"type": "PurchableButton", "id": 12})",
     "PurchableButton.id: item 12 is no skin: the ownership array has entries 0..11"},
    {"PetBelowTheArray", "Window/Pets/Pet1", R"({"type": "PurchableButton", "id": -1})",
     "PurchableButton.id: item -1 is no pet: the ownership array has entries 0..5"},
    {"SkinTurnedPetPastTheArray", "Window/Skins/Skin9", R"({"type": "PurchableButton", "tipo": "pet"})",
     "PurchableButton.id: item 9 is no pet: the ownership array has entries 0..5"},
    {"NegativePrice", "Window/Pets/Pet3", R"({"type": "PurchableButton", "price": -10})",
     "PurchableButton.price: may not be negative, got -10"},
};

class StoreItemRefused : public StoreLoadTest, public ::testing::WithParamInterface<BadItem> {};

TEST_P(StoreItemRefused, WithOneErrorNamingTheItemAndField) {
  const BadItem& c = GetParam();
  const std::string name = std::string("Bad/") + c.label;
  // The template has no name of its own, only a base and one override addressed by the item's path
  // below the root.
  const std::string file =
      Write("Resources/" + name + ".json", std::string(R"({"base": "@UI/Store", "overrides": [{"path": ")") +
                                               c.path + R"(", "components": [)" + c.item + "]}]}");
  eng::LogCapture log;
  const auto t = resources().LoadTemplate(name);
  EXPECT_FALSE(t);
  EXPECT_NE(t.error.find(file), std::string::npos) << t.error;
  // The error gives the item's full path, with the root called after the file:
  // "PetBelowTheArray/Window/Pets/Pet1: " and then the field.
  const std::string item = std::string(c.label) + "/" + c.path + ": ";
  EXPECT_NE(t.error.find(item + c.error), std::string::npos) << t.error;
  // One bad item makes one logged error, however many steps the refusal passes through.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
}

// The outer param is the info gtest hands to the naming function, the inner one the BadItem. gtest
// needs these names unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, StoreItemRefused, ::testing::ValuesIn(kBadItems),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(StoreLoadTest, TheShippedStoreSellsEverySkinAbilityAndPetOnceOnItsKindsPanel) {
  const auto store = resources().LoadTemplate("UI/Store");
  ASSERT_TRUE(store) << store.error;
  const std::map<kind, std::string> panels = {
      {kind::skin, "Skins"}, {kind::hability, "Habilities"}, {kind::pet, "Pets"}};
  // The ids met so far for each kind; inserting one a second time fails, which is how a double
  // sale is noticed.
  std::map<kind, std::set<int>> ids;
  for (const eng::TemplateNode& node : store->nodes)
    for (const eng::TemplateComponent& c : node.components) {
      if (!c.type || c.type->type != typeid(PurchableButton)) continue;
      const auto copy = eng::ConfiguredCopy(c);
      const auto& item = static_cast<const PurchableButton&>(*copy);
      SCOPED_TRACE(node.name);
      // The parent is an index into the template's nodes. Asserted first, because a negative one
      // cannot be used to look up the panel's name.
      ASSERT_GE(node.parent, 0);
      EXPECT_EQ(store->nodes[static_cast<size_t>(node.parent)].name, panels.at(item.tipo));
      EXPECT_TRUE(ids[item.tipo].insert(item.id).second) << "sold twice";
      // The first of each kind is every player's from the start.
      if (item.id == 0)
        EXPECT_EQ(item.price, 0);
      else
        EXPECT_GT(item.price, 0);
    }
  // Distinct ids, as many as the kind has, with 0 the lowest and count - 1 the highest, leave no
  // room for a gap. For skins that is 12 ids running from 0 to 11.
  for (const auto& [k, count] : {std::pair{kind::skin, skinsNum}, std::pair{kind::hability, habilitesNum},
                                 std::pair{kind::pet, petsNum}}) {
    SCOPED_TRACE(KindName(k));
    // An assertion, so that an empty set ends the test before its first and last elements are
    // read.
    ASSERT_EQ(ids[k].size(), static_cast<size_t>(count));
    EXPECT_EQ(*ids[k].begin(), 0);
    EXPECT_EQ(*ids[k].rbegin(), count - 1);
  }
}

}  // namespace
}  // namespace game
