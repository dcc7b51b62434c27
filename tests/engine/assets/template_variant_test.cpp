/*
 * Covers templates that build on another one through "base": what a variant changes, what it
 * inherits, and how a faulty one is reported. Each case writes small JSON files into its own asset
 * folder, then loads them through the Resources service of its own World. The good cases
 * instantiate the result and inspect fields, references and hierarchy, and one also compares the
 * shared lifecycle journal. The faulty ones sit in a table run by a parameterised test, which puts
 * the real file paths into the expected text and compares the whole message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "tests/engine/assets/asset_dir.h"
#include "tests/engine/assets/test_components.h"

namespace eng::testing {
namespace {

// The base every case builds on: references between its entities, a pose,
// and an entity with two components of one type.
constexpr const char* kSoldier = R"({
  "name": "Soldier", "tag": "Enemy", "layer": 3,
  "components": [{"type": "Probe", "count": 3, "label": "base", "target": "Body/Gun", "buddy": "Body"},
                 {"type": "Receiver"}],
  "children": [
    {"name": "Body", "components": [{"type": "Probe", "speed": 4, "receiver": "Soldier"}],
     "children": [{"name": "Gun", "position": [0, 1, 0]},
                  {"name": "Pack", "components": [{"type": "Probe"}]}]},
    {"name": "Legs", "components": [{"type": "Receiver"}, {"type": "Receiver"}]}]
})";

// Gives no "name", so the root is called after the file. The Body entry points at Body/Gun/Scope,
// which only the next entry adds, so references can be resolved only after all overrides are in
// place.
constexpr const char* kCaptain = R"({
  "base": "@Units/Soldier", "layer": 4,
  "components": [{"type": "Probe", "label": "captain"}],
  "overrides": [
    {"path": "Body", "components": [{"type": "Probe", "count": 8, "target": "Body/Gun/Scope"}]},
    {"path": "Body/Gun", "scale": [2, 2, 2],
     "children": [{"name": "Scope", "components": [{"type": "Probe", "buddy": "Body"}]}]},
    {"path": "Legs", "active": false, "addComponents": [{"type": "Probe"}]}],
  "children": [{"name": "Flag"}]
})";

class VariantTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal is reached through a free function and outlives a single test, so entries left
    // by an earlier case would break the exact comparison of wake order.
    Journal().clear();
    resources().SetRoots({dir.resources()});
    baseFile = dir.Write("Units/Soldier.json", kSoldier);
  }
  Resources& resources() { return world.Service<Resources>(); }

  // Declared before the world, so it is destroyed after it: members go in reverse order, and the
  // folder object outlasts the resources that were pointed at it.
  AssetDir dir;
  World world;
  std::string baseFile;
};

TEST_F(VariantTest, OverridesChangeOnlyWhatTheyNameAndBaseReferencesResolveInTheCopy) {
  dir.Write("Units/Captain.json", kCaptain);
  Entity* e = Instantiate(TemplateRef("Units/Captain"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->name(), "Captain(Clone)");  // named after its own file
  EXPECT_EQ(e->tag(), "Enemy");
  EXPECT_EQ(e->layer(), 4);

  Transform* body = e->transform().Find("Body");
  Transform* gun = e->transform().Find("Body/Gun");
  Transform* scope = e->transform().Find("Body/Gun/Scope");
  // Stops here if a path is missing, because the three pointers are dereferenced below.
  ASSERT_TRUE(body && gun && scope);
  auto* root = e->GetComponent<Probe>();
  EXPECT_EQ(root->label, "captain");
  // The variant's Probe entry gives only "label", so count keeps the 3 from the base: components
  // merge field by field and are not replaced whole.
  EXPECT_EQ(root->count, 3);
  EXPECT_EQ(root->target.get(), &gun->entity());
  EXPECT_EQ(root->buddy.get(), body->entity().GetComponent<Probe>());

  auto* bodyProbe = body->entity().GetComponent<Probe>();
  EXPECT_FLOAT_EQ(bodyProbe->speed, 4);
  EXPECT_EQ(bodyProbe->count, 8);
  EXPECT_EQ(bodyProbe->target.get(), &scope->entity());
  // The base wrote this reference as "Soldier", its own root name. The root is now Captain(Clone),
  // yet the reference still finds it, so names in the base's text keep their meaning after the
  // rename.
  EXPECT_EQ(bodyProbe->receiver.get(), e->GetComponent<Receiver>());
  EXPECT_EQ(scope->entity().GetComponent<Probe>()->buddy.get(), bodyProbe);
  EXPECT_EQ(gun->localPosition(), (Vec3{0, 1, 0}));
  EXPECT_EQ(gun->localScale(), (Vec3{2, 2, 2}));

  Entity& legs = e->transform().Find("Legs")->entity();
  EXPECT_FALSE(legs.activeSelf());
  // This Probe was added to an entity the variant makes inactive, which is why the journal below
  // has no Awake or OnEnable line for Legs.
  EXPECT_NE(legs.GetComponent<Probe>(), nullptr);
  ASSERT_EQ(e->transform().childCount(), 3);
  // The base's children keep their places, Body at 0 and Legs at 1, and the variant's own child
  // comes after them at 2.
  EXPECT_EQ(e->transform().GetChild(2)->entity().name(), "Flag");

  // Added entities take their place in the hierarchy, and wake in its order.
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "Awake Captain(Clone)", "OnEnable Captain(Clone)",
                           "Awake Captain(Clone)/Body", "OnEnable Captain(Clone)/Body",
                           "Awake Captain(Clone)/Body/Gun/Scope",
                           "OnEnable Captain(Clone)/Body/Gun/Scope",
                           "Awake Captain(Clone)/Body/Pack", "OnEnable Captain(Clone)/Body/Pack"}));

  // The base is untouched, and each template is read once.
  Entity* soldier = Instantiate(TemplateRef("Units/Soldier"));
  ASSERT_NE(soldier, nullptr);
  EXPECT_EQ(soldier->GetComponent<Probe>()->label, "base");
  EXPECT_EQ(soldier->transform().Find("Body/Gun/Scope"), nullptr);
  // Compares pointers, not contents: loading by name and resolving a reference must give the same
  // Template object.
  EXPECT_EQ(resources().LoadTemplate("Units/Captain").value.get(),
            TemplateRef("Units/Captain").Get());
}

TEST_F(VariantTest, AVariantMayBeTheBaseOfAnother) {
  dir.Write("Units/Captain.json", kCaptain);
  // The two paths show both accepted forms: one starts with the root's new name, "Boss/Body/...",
  // the other directly with a child, "Flag". Scope and Flag exist only because Captain added them.
  dir.Write("Units/Major.json", R"({"base": "@Units/Captain", "name": "Boss",
      "components": [{"type": "Probe", "count": 5}],
      "overrides": [{"path": "Boss/Body/Gun/Scope", "position": [0, 0, 1]},
                    {"path": "Flag", "tag": "Banner"}]})");
  Entity* e = Instantiate(TemplateRef("Units/Major"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->name(), "Boss(Clone)");
  auto* root = e->GetComponent<Probe>();
  EXPECT_EQ(root->label, "captain");
  // Values come through from each level: Soldier's count of 3 gives way to 5 here, while the label
  // is still the one Captain set.
  EXPECT_EQ(root->count, 5);
  EXPECT_EQ(e->transform().Find("Body/Gun/Scope")->localPosition(), (Vec3{0, 0, 1}));
  EXPECT_EQ(e->transform().Find("Body/Gun")->localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(e->transform().Find("Flag")->entity().tag(), "Banner");
}

// One faulty variant with the exact message it must produce. A null `other` means that no second
// file is written.
struct BadVariant {
  const char* label;
  const char* json;   // Units/Captain.json
  const char* other;  // Units/Other.json, when the case needs it
  // "{V}", "{B}" and "{O}" stand for the files of the variant, the base and Other.
  const char* error;
};

// Mistakes found once the base has loaded are prefixed with both files, "{V} (base {B})"; those
// found earlier name the variant alone. When the base itself fails, its message is nested after
// the reference to it, so CircleOfBases reads from Captain to Other and back to Captain.
const BadVariant kBadVariants[] = {
    {"MissingPath", R"({"base": "@Units/Soldier",
        "overrides": [{"path": "Body/Hat", "scale": [1, 1, 1]}]})",
     nullptr, "{V} (base {B}): Captain/Body/Hat: no such entity in the base"},
    {"UnknownField", R"({"base": "@Units/Soldier",
        "overrides": [{"path": "Body", "components": [{"type": "Probe", "cuont": 1}]}]})",
     nullptr, "{V} (base {B}): Captain/Body: Probe.cuont: unknown field"},
    {"ComponentNotThere", R"({"base": "@Units/Soldier",
        "overrides": [{"path": "Body/Gun", "components": [{"type": "Receiver"}]}]})",
     nullptr,
     "{V} (base {B}): Captain/Body/Gun: Receiver: this entity has none to override "
     "(\"addComponents\" adds one)"},
    {"AddingOneItHas", R"({"base": "@Units/Soldier", "addComponents": [{"type": "Probe"}]})", nullptr,
     "{V} (base {B}): Captain: Probe: this entity has one already (\"components\" changes its fields)"},
    {"WhichOfTwo", R"({"base": "@Units/Soldier",
        "overrides": [{"path": "Legs", "components": [{"type": "Receiver"}]}]})",
     nullptr,
     "{V} (base {B}): Captain/Legs: Receiver: this entity has 2; an override cannot tell which one "
     "to change"},
    {"UnresolvedReference", R"({"base": "@Units/Soldier",
        "overrides": [{"path": "Body", "components": [{"type": "Probe", "target": "Nowhere"}]}]})",
     nullptr, "{V} (base {B}): Captain/Body: Probe.target: no entity \"Nowhere\" in this template"},
    {"UnknownOverrideKey", R"({"base": "@Units/Soldier",
        "overrides": [{"path": "Body", "colour": 1}]})",
     nullptr, "{V} (base {B}): Captain: overrides[0]: unknown key \"colour\""},
    {"MissingBase", R"({"base": "@Units/Nobody"})", nullptr,
     "{V}: Captain: base \"@Units/Nobody\": no template \"Units/Nobody\" in the resource folders"},
    {"BaseNotAName", R"({"base": 3})", nullptr,
     "{V}: Captain: \"base\" must be a name \"@Folder/Name\""},
    {"OwnBase", R"({"base": "@Units/Captain"})", nullptr,
     "{V}: Captain: base \"@Units/Captain\": \"Units/Captain\" leads back to this file "
     "(a circle of bases or nested templates)"},
    {"CircleOfBases", R"({"base": "@Units/Other"})", R"({"base": "@Units/Captain"})",
     "{V}: Captain: base \"@Units/Other\": {O}: Other: base \"@Units/Captain\": \"Units/Captain\" "
     "leads back to this file (a circle of bases or nested templates)"},
    {"BrokenBase", R"({"base": "@Units/Other"})", R"({"components": [{"type": "Nope"}]})",
     "{V}: Captain: base \"@Units/Other\": {O}: Other: Nope: unknown component"},
    {"TemplateKeyOnAFile", R"({"template": "@Units/Soldier"})", nullptr,
     "{V}: Captain: a file built on another template names it with \"base\""},
    {"OverridesWithoutABase", R"({"overrides": []})", nullptr,
     "{V}: Captain: \"overrides\" is for a copy of a template (\"base\" or \"template\")"},
};

class BadVariantTest : public ::testing::TestWithParam<BadVariant> {};

// Replaces each occurrence of `from`. The search resumes after the inserted text, so a `to` that
// contains `from` is not expanded again: "{V}" turned into "a{V}" ends after one pass. `from` must
// not be empty, since an empty match is found at every position and the loop would not end.
std::string Expand(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST_P(BadVariantTest, FailsWithOneErrorNamingBothFilesTheEntityAndTheField) {
  AssetDir dir;
  World world;
  auto& res = world.Service<Resources>();
  res.SetRoots({dir.resources()});
  const std::string base = dir.Write("Units/Soldier.json", kSoldier);
  const std::string variant = dir.Write("Units/Captain.json", GetParam().json);
  const std::string other = GetParam().other ? dir.Write("Units/Other.json", GetParam().other) : "";
  // Starts capturing before the load, so that the load's own error is among the counted lines.
  LogCapture log;
  LoadResult<const Template> t = res.LoadTemplate("Units/Captain");
  EXPECT_FALSE(t);
  const std::string expected = Expand(Expand(GetParam().error, "{V}", variant), "{B}", base);
  EXPECT_EQ(t.error, Expand(expected, "{O}", other));
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(log.lines()[0].text, t.error);
  // A second attempt gives null and leaves the error count at 1, so a template that failed is not
  // reported again each time something asks for it.
  EXPECT_EQ(Instantiate(TemplateRef("Units/Captain")), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// The label becomes part of the test's name, so labels must be unique and made of letters and
// digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Table, BadVariantTest, ::testing::ValuesIn(kBadVariants),
                         [](const auto& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace eng::testing
