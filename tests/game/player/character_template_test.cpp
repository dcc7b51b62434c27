// A character or weapon template that lacks a reference the character needs
// does not load: one error names the file, the entity and the field.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/resources.h"
#include "tests/game/player/character_fixture.h"

namespace game {
namespace {

// One reference to blank out: the entity's path below the character's root, with "." for the root
// itself, then the component and its field.
struct Missing {
  const char* path;       // entity in the character
  const char* component;
  const char* field;
};

const Missing kMissing[] = {
    {".", "Player", "playerRotation"},     {".", "Player", "weapon1"},
    {".", "Player", "weapon2"},            {".", "Player", "animator"},
    {".", "Player", "Left"},               {".", "Player", "Right"},
    {".", "Move360", "rb"},                {"Body/AimRight", "WeaponAim", "pivot"},
    {"Body/AimLeft", "WeaponAim", "from"}, {"Body/AimLeft", "WeaponAim", "manager"},
    {"Body/Weapons", "WeaponManager", "weapons"},
    {"Body/Model/Root1/Hips/Spine/WeaponMountR/PistolR", "Weapon", "bullets"},
    {"Body/Model/Root1/Hips/Spine/WeaponMountL/BlasterL", "Weapon3D", "bullet"},
    {"Body/Model/Root1/Hips/Spine/WeaponMountL/LauncherL", "Weapon3D", "bulletSpawn"},
};

// For each row, writes a template that derives from the shipped character and sets one field to
// null, then expects the load to fail with a message that leads to that field. Row 7 becomes
// Broken7.json and must report "Broken7/Body/AimRight: WeaponAim.pivot: required".
TEST(CharacterTemplateTest, EveryReferenceTheCharacterNeedsIsRequiredAtLoad) {
  testing_support::TempDir dir;
  // The temporary directory is passed as the extra root, so the files written below can be loaded
  // by bare name.
  testing_support::CharacterWorld cw(dir.path());
  eng::Resources& res = cw.world().Service<eng::Resources>();
  int n = 0;
  for (const Missing& m : kMissing) {
    const std::string name = "Broken" + std::to_string(n++);
    const std::string entry = std::string(R"({"type": ")") + m.component + R"(", ")" + m.field +
                              R"(": null})";
    // The stream is a temporary, destroyed at the end of this statement; the file is therefore
    // flushed and closed before LoadTemplate reads it.
    std::ofstream(dir.path() / (name + ".json"))
        << R"({"base": "@Players/CharacterBase", "overrides": [{"path": ")" << m.path
        << R"(", "components": [)" << entry << "]}]}";
    const eng::LoadResult<const eng::Template> t = res.LoadTemplate(name);
    EXPECT_FALSE(t) << m.component << "." << m.field;
    // For the root the message carries the template's name alone, without a trailing "/.".
    const std::string where = std::string(m.path) == "." ? name : name + "/" + m.path;
    EXPECT_NE(t.error.find(name + ".json"), std::string::npos) << t.error;
    EXPECT_NE(t.error.find(where + ": " + m.component + "." + m.field + ": required"),
              std::string::npos)
        << t.error;
  }
}

}  // namespace
}  // namespace game
