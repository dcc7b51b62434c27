// A pick-up that offers a weapon the characters have no pair for, or the
// weapon button no icon for, or that lacks ammunition for a model, is refused
// when its file loads, naming the file and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/entity.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::TempDir;

// Each test writes JSON into a temporary directory, asks the world's resource service for a
// template and checks the text of the refusal. The written files build on shipped templates
// through "@" names, which is why SetUp registers the shipped and generated roots next to the
// temporary one. Scenes come from a single folder instead of a list of roots, so the icon test
// points it elsewhere after SetUp has run. Faults that fit in one picker entry share the
// parameterised test; the other two need a whole map or scene.
class PickupLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A path given to Write must start with Resources/ to land under the third root; the rest
    // without .json is the template name, so Resources/Bad/Map.json loads as Bad/Map.
    resources().SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources",
                          std::filesystem::path(ZS_GENERATED_DIR), dir.path() / "Resources"});
    resources().SetScenesDir(std::filesystem::path(ZS_ASSETS_DIR) / "Scenes");
  }
  eng::Resources& resources() { return world.Service<eng::Resources>(); }
  // Creates the parent folders first, because ofstream does not. The stream is a temporary that
  // closes at the end of its statement, so the text is on disk before any load. The returned path
  // is what the expected errors start with.
  std::string Write(const std::string& relative, const std::string& text) {
    const std::filesystem::path file = dir.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file.string();
  }

  // Declared before the world so that it is destroyed after it: the resource service has a root in
  // this directory.
  TempDir dir;
  eng::World world;
};

// The label is also the file name, the root's name in the error and the test name's suffix, so it
// must be unique and hold only letters, digits or underscores.
struct BadPickup {
  const char* label;
  const char* picker;  // the WeaponPicker entry of a variant of the shipped pick-up
  const char* error;   // after "<file> (base <pick-up file>): <label>: "
};

// A model's weapon number is its index plus one: weapons[4] shows weapon 5, beyond pairs 0..4.
// That entry lists five ammunition values so the counts agree and only the missing pair is
// reported.
const BadPickup kBadPickups[] = {
    {"StartsOnAWeaponWithoutAPair", R"({"type": "WeaponPicker", "currentWeapon": 5})",
     "WeaponPicker.currentWeapon: offers weapon 5, but the character Players/Character0 has "
     "weapon pairs 0..4"},
    {"AModelWithoutAPair",
     R"({"type": "WeaponPicker", "weapons": ["Display/Shotgun", "Display/Flamer",
         "Display/Launcher", "Display/Blaster", "Ring"], "defaultBullets": [1, 1, 1, 1, 1]})",
     "WeaponPicker.weapons[4]: shows weapon 5, but the character Players/Character0 has weapon "
     "pairs 0..4"},
    {"AmmunitionForTwoOfFourModels", R"({"type": "WeaponPicker", "defaultBullets": [10, 20]})",
     "WeaponPicker.defaultBullets: has 2 entries for the 4 models; each model's weapon needs its "
     "ammunition"},
    {"NoAmmunitionForOneModel", R"({"type": "WeaponPicker", "defaultBullets": [120, 0, 40, 150]})",
     "WeaponPicker.defaultBullets[1]: must be above 0, got 0.0"},
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second Test base
// beside the fixture's.
class PickupRefused : public PickupLoadTest, public ::testing::WithParamInterface<BadPickup> {};

TEST_P(PickupRefused, WithOneErrorNamingTheFileAndField) {
  const BadPickup& c = GetParam();
  const std::string name = std::string("Bad/") + c.label;
  const std::string file = Write("Resources/" + name + ".json",
                                 std::string(R"({"base": "@Weapons/Pickups/WeaponPickup", "components": [)") +
                                     c.picker + "]}");
  const std::string base =
      (std::filesystem::path(ZS_ASSETS_DIR) / "Resources/Weapons/Pickups/WeaponPickup.json").string();
  eng::LogCapture log;
  const auto t = resources().LoadTemplate(name);
  EXPECT_FALSE(t);
  // Compares the whole message, so the base path has to be spelled exactly as the loader joins it
  // from the root.
  EXPECT_EQ(t.error, file + " (base " + base + "): " + c.label + ": " + c.error);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, PickupRefused, ::testing::ValuesIn(kBadPickups),
                         [](const auto& param) { return std::string(param.param.label); });

// A map that places a pick-up and overrides its start weapon is the file to blame.
TEST_F(PickupLoadTest, AMapPlacingAPickupOnAMissingWeaponIsRefused) {
  // The override sits two levels down, so the error must carry the path Map/Pickups/P as well as
  // the file.
  const std::string file = Write("Resources/Bad/Map.json", R"({"children": [{"name": "Pickups",
      "children": [{"template": "@Weapons/Pickups/RandomPickup", "name": "P",
                    "components": [{"type": "WeaponPicker", "currentWeapon": 6}]}]}]})");
  eng::LogCapture log;
  const auto t = resources().LoadTemplate("Bad/Map");
  EXPECT_FALSE(t);
  EXPECT_NE(t.error.find(file + " (base "), std::string::npos) << t.error;
  EXPECT_NE(t.error.find(": Map/Pickups/P: WeaponPicker.currentWeapon: offers weapon 6, but the "
                         "character Players/Character0 has weapon pairs 0..4"),
            std::string::npos)
      << t.error;
}

// The icons are the weapon button's: a game scene with icons for three
// weapons refuses the shipped pick-up's fourth model.
TEST_F(PickupLoadTest, AModelWithoutAnIconIsRefused) {
  // The scenes folder is replaced as a whole, so Loading.json is copied to stay available beside
  // the cut-down Game.json.
  std::filesystem::create_directories(dir.path() / "Scenes");
  std::filesystem::copy_file(std::filesystem::path(ZS_ASSETS_DIR) / "Scenes/Loading.json",
                             dir.path() / "Scenes/Loading.json");
  Write("Scenes/Game.json", R"({"entities": [{"name": "Canvas", "components": [{"type": "Canvas"},
      {"type": "RectTransform"}], "children": [{"name": "Button",
      "components": [{"type": "RectTransform"}, {"type": "Image"}],
      "children": [{"name": "Ammo", "components": [{"type": "RectTransform"}, {"type": "Label"}]}]},
      {"name": "UI", "components": [{"type": "WeaponUIController",
        "weapons": ["@Textures/UI/Weapons/Shotgun", "@Textures/UI/Weapons/Flamer",
                    "@Textures/UI/Weapons/Launcher"],
        "weaponImage": "Canvas/Button", "bullets": "Canvas/Button/Ammo",
        "weaponBTN": "Canvas/Button"}]}]}]})");
  resources().SetScenesDir(dir.path() / "Scenes");
  eng::LogCapture log;
  // The pick-up is the shipped one, unchanged; only the scene's three icons make its fourth model,
  // weapon 4, unacceptable.
  const auto t = resources().LoadTemplate("Weapons/Pickups/WeaponPickup");
  EXPECT_FALSE(t);
  EXPECT_NE(t.error.find("WeaponPickup: WeaponPicker.weapons[3]: shows weapon 4, but the weapon "
                         "button has icons for weapons 1..3"),
            std::string::npos)
      << t.error;
}

}  // namespace
}  // namespace game
