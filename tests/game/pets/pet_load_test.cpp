// A pet list naming a template that cannot be a pet, or a pet template that
// lacks what it moves by, is refused when its file loads, with one error
// naming the file and the field.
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

// Each test writes small JSON templates into a temporary directory, loads one by name and checks
// that the result is empty, that its error is the expected one and that a single Error line was
// logged. The shipped and generated assets are roots as well, so a test's pet list can name a
// shipped pet beside a faulty one. Write returns the path of the file it made, because the
// expected errors begin with it. The list tests load a Manager that refers to its pets with "@",
// while the last test loads the faulty pets directly.
class PetLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources().SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources",
                          std::filesystem::path(ZS_GENERATED_DIR), dir.path()});
    resources().LoadDataAsset("Data/Layers");
  }
  eng::Resources& resources() { return world.Service<eng::Resources>(); }
  std::string Write(const std::string& name, const std::string& text) {
    // The name may contain a folder: "Bad/NoFollow" becomes Bad/NoFollow.json below the directory,
    // which is why the parent is created first. Without its extension, the same name is what
    // templates are loaded and referred to by.
    const std::filesystem::path file = dir.path() / (name + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file.string();
  }

  TempDir dir;
  eng::World world;
};

// A manager listing the shipped first pet and then `pet`.
struct BadList {
  // Used both as the file name under Bad/ and as the suffix of the test's name, so it must be
  // unique and hold only characters GoogleTest accepts there.
  const char* label;
  const char* pet;    // the second entry's template file, or null: the entry is ""
  const char* error;  // after "<file>: Manager: PetManager.pets[1]: "
};

// In the two child cases the Follow is complete and its `rb` names a body that exists; only the
// place is wrong. That shows that the check looks at the root entity and does not search the
// children.
const BadList kBadLists[] = {
    {"NoFollow", R"({"components": [{"type": "Rigidbody"}]})",
     "Bad/NoFollow has no Follow on its root entity; a pet needs one to move"},
    {"FollowOnAChild", R"({"components": [{"type": "Rigidbody"}],
       "children": [{"name": "Legs", "components": [{"type": "Rigidbody"},
         {"type": "Follow", "rb": "Legs", "normal": {"speed": 1}, "high": {"speed": 2}}]}]})",
     "Bad/FollowOnAChild has no Follow on its root entity; a pet needs one to move"},
    {"BodyOnAChild", R"({"components": [{"type": "Follow", "rb": "Body", "normal": {"speed": 1},
       "high": {"speed": 2}}], "children": [{"name": "Body", "components": [{"type": "Rigidbody"}]}]})",
     "Bad/BodyOnAChild has no Rigidbody on its root entity; a pet moves by its body"},
    {"Empty", nullptr, "names no template; every entry is a pet"},
};

// The parameter interface is added here and not in PetLoadTest, so the plain TEST_F tests can
// share the same fixture.
class PetListRefused : public PetLoadTest, public ::testing::WithParamInterface<BadList> {};

TEST_P(PetListRefused, WithOneErrorNamingTheFileAndEntry) {
  const BadList& c = GetParam();
  // Kept with its quotes because it is spliced into the JSON below. For NoFollow it becomes
  // "@Bad/NoFollow"; for a null pet no file is written and the entry stays an empty string.
  std::string entry = "\"\"";
  if (c.pet) {
    Write(std::string("Bad/") + c.label, c.pet);
    entry = std::string("\"@Bad/") + c.label + "\"";
  }
  // The first entry is a good pet, so the error has to name pets[1], counted from 0, and not
  // merely the list.
  const std::string file = Write("Manager", R"({"components": [{"type": "PetManager",
      "pets": ["@Pets/Pet1", )" + entry + "]}]}");
  eng::LogCapture log;
  const auto t = resources().LoadTemplate("Manager");
  EXPECT_FALSE(t);
  EXPECT_EQ(t.error, file + ": Manager: PetManager.pets[1]: " + c.error);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, PetListRefused, ::testing::ValuesIn(kBadLists),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(PetLoadTest, AListedPetThatDoesNotLoadIsNamedWithItsOwnError) {
  Write("Bad/Broken", R"({"components": [{"type": "Rigidbody", "mass": "heavy"}]})");
  const std::string file =
      Write("Manager", R"({"components": [{"type": "PetManager", "pets": ["@Bad/Broken"]}]})");
  eng::LogCapture log;
  const auto t = resources().LoadTemplate("Manager");
  EXPECT_FALSE(t);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix. What
  // follows is the pet's own error, of which only the field name is checked.
  EXPECT_EQ(t.error.rfind(file + ": Manager: PetManager.pets[0]: Bad/Broken does not load: ", 0), 0u)
      << t.error;
  EXPECT_NE(t.error.find("Rigidbody.mass"), std::string::npos) << t.error;
  // The fault passes through two templates, the pet and the manager, yet is logged just once.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
}

TEST_F(PetLoadTest, APetWithoutABodyOrARunningSpeedIsRefusedItself) {
  struct Case {
    const char* follow;
    const char* error;  // after "<file>: <name>: "
  };
  // Each Follow has one fault, so the error cannot be about another field. The bounds differ: the
  // running speed must be above 0, so 0 itself is refused, while rtf may be 0 and fails only when
  // negative.
  const Case cases[] = {
      {R"({"type": "Follow", "normal": {"speed": 6}, "high": {"speed": 9}})",
       "Follow.rb: missing; this field is required"},
      {R"({"type": "Follow", "rb": ".", "normal": {"speed": 6}, "high": {"speed": 0}})",
       "Follow.high.speed: must be above 0 (the running speed), got 0.0"},
      {R"({"type": "Follow", "rb": ".", "normal": {"speed": 6}, "high": {"speed": 9}, "rtf": -1})",
       "Follow.rtf: must be 0 or more, got -1"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.follow);
    // All cases share one Resources, so each gets a name of its own, Pet0 to Pet2, and cannot be
    // answered with a template from an earlier case.
    const std::string name = "Pet" + std::to_string(n++);
    const std::string file =
        Write(name, std::string(R"({"components": [{"type": "Rigidbody"}, )") + c.follow + "]}");
    eng::LogCapture log;
    const auto t = resources().LoadTemplate(name);
    EXPECT_FALSE(t);
    EXPECT_EQ(t.error, file + ": " + name + ": " + c.error);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
  }
}

}  // namespace
}  // namespace game
