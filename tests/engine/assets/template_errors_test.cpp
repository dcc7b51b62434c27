/*
 * Loads broken template and data files and compares nearly every error message in full, so even a
 * changed word fails here. A table drives one test with a single fault per file; the tests after
 * it cover what needs several files, such as nesting, a base with overrides, and rules run over
 * the merged values. Each test has its own AssetDir and World, so no cached result or logged error
 * carries over to the next.
 */
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "tests/engine/assets/asset_dir.h"
#include "tests/engine/assets/test_components.h"

namespace eng::testing {
namespace {

// One row of the table. The label becomes the end of the test's name, so it must be unique and
// hold only letters, digits or underscores, as GoogleTest demands. The error leaves out the file's
// path because that is known only once the test has written the file.
struct BadCase {
  const char* label;
  const char* json;
  const char* error;  // after "<file>: "
};

// One fault per file; each message names the entity path and the field.
const BadCase kBadTemplates[] = {
    {"UnknownComponent", R"({"name": "T", "components": [{"type": "Nope"}]})",
     "T: Nope: unknown component"},
    {"ComponentWithoutType", R"({"name": "T", "components": [{"count": 1}]})",
     "T: a component needs \"type\": \"<Component>\""},
    {"UnknownField", R"({"name": "T", "components": [{"type": "Probe", "speeed": 1}]})",
     "T: Probe.speeed: unknown field"},
    {"WrongKind", R"({"name": "T", "components": [{"type": "Probe", "count": "many"}]})",
     "T: Probe.count: expected a whole number, got a string"},
    {"FractionForInt", R"({"name": "T", "components": [{"type": "Probe", "count": 1.5}]})",
     "T: Probe.count: expected a whole number, got 1.5"},
    {"BadEnumName", R"({"name": "T", "components": [{"type": "Probe", "mode": "Fly"}]})",
     "T: Probe.mode: expected one of \"Walk\", \"Run\", got \"Fly\""},
    {"BadColour", R"({"name": "T", "components": [{"type": "Probe", "tint": "#12"}]})",
     "T: Probe.tint: expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"#12\""},
    {"DeepInAList", R"({"name": "T", "components": [{"type": "Probe",
        "waves": [{}, {"count": true}]}]})",
     "T: Probe.waves[1].count: expected a whole number, got a boolean"},
    {"UnresolvedPath", R"({"name": "T", "children": [{"name": "C",
        "components": [{"type": "Probe", "target": "Missing"}]}]})",
     "T/C: Probe.target: no entity \"Missing\" in this template"},
    {"RefWithoutThatComponent", R"({"name": "T", "children": [{"name": "C"}],
        "components": [{"type": "Probe", "buddy": "C"}]})",
     "T: Probe.buddy: entity \"C\" has no Probe component"},
    {"UnknownTemplate", R"({"name": "T", "components": [{"type": "Probe", "spawn": "@Nope/X"}]})",
     "T: Probe.spawn: unknown template \"@Nope/X\""},
    {"UnknownDataAsset", R"({"name": "T", "components": [{"type": "Probe", "data": "@Nope"}]})",
     "T: Probe.data: no data asset \"Nope\" in the resource folders"},
    {"UnknownMethod", R"({"name": "T", "components": [{"type": "Receiver"}, {"type": "Probe",
        "onHit": [{"target": ".", "component": "Receiver", "method": "Jump"}]}]})",
     "T: Probe.onHit[0]: unknown method Receiver.Jump"},
    {"WrongMethodParameters", R"({"name": "T", "components": [{"type": "Receiver"}, {"type": "Probe",
        "onHit": [{"target": ".", "component": "Receiver", "method": "Named"}]}]})",
     "T: Probe.onHit[0]: Receiver.Named takes (string) but the event passes (int)"},
    {"CallTargetLacksComponent", R"({"name": "T", "children": [{"name": "C"}],
        "components": [{"type": "Probe",
        "onPing": [{"target": "C", "component": "Receiver", "method": "Ping"}]}]})",
     "T: Probe.onPing[0]: entity \"C\" has no Receiver component"},
    {"UnknownNodeKey", R"({"name": "T", "children": [{"name": "C", "positon": [0, 0, 0]}]})",
     "T/C: unknown key \"positon\""},
    {"ShortVector", R"({"name": "T", "position": [1, 2]})",
     "T: position: expected [x, y, z], got an array of 2 elements"},
    {"VectorBeyondFloat", R"({"name": "T", "position": [1, 1e39, 0]})",
     "T: position: expected [x, y, z], element 1 is out of the float range: 1e+39"},
    {"LayerOutOfRange", R"({"name": "T", "layer": 40})", "T: layer: must be 0..31"},
    {"TransformAsComponent", R"({"name": "T", "components": [{"type": "Transform"}]})",
     "T: Transform: set by \"position\", \"rotation\" and \"scale\""},
    {"RequiredFieldMissing", R"({"name": "T", "children": [{"name": "C"}], "components": [{"type": "Needy",
        "spawn": "@Bad", "links": [{"to": "C"}]}]})",
     "T: Needy.target: missing; this field is required"},
    {"RequiredFieldNone", R"({"name": "T", "components": [{"type": "Needy",
        "target": "", "spawn": "@Bad", "links": [{"to": "."}]}]})",
     "T: Needy.target: required, may not be none"},
    {"RequiredListEmpty", R"({"name": "T", "components": [{"type": "Needy",
        "target": ".", "spawn": "@Bad", "links": []}]})",
     "T: Needy.links: required, may not be none"},
    {"RequiredInARecord", R"({"name": "T", "components": [{"type": "Needy",
        "target": ".", "spawn": "@Bad", "links": [{"to": "."}, {"weight": 2}]}]})",
     "T: Needy.links[1].to: missing; this field is required"},
    {"CheckedNumber", R"({"name": "T", "components": [{"type": "Needy",
        "target": ".", "spawn": "@Bad", "links": [{"to": "."}], "rate": -0.5}]})",
     "T: Needy.rate: must be above 0, got -0.5"},
    {"RuleOverTheWholeObject", R"({"name": "T", "components": [{"type": "Span", "low": 5, "high": 2}]})",
     "T: Span.high: must be above low 5, got 2"},
    {"RuleOverTheComponentAReferenceNames", R"({"name": "T", "components": [{"type": "Pointer",
        "other": "C"}], "children": [{"name": "C", "components": [{"type": "Span", "low": 4}]}]})",
     "T: Pointer.other: its Span starts at 4"},
    {"RuleFindsNoComponentWhereAReferencePoints", R"({"name": "T", "children": [{"name": "C"}],
        "components": [{"type": "Pointer", "other": "C"}]})",
     "T: Pointer.other: has no Span"},
    {"RuleOnAReferenceLeftOut", R"({"name": "T", "components": [{"type": "Pointer"}]})",
     "T: Pointer.other: names no entity"},
    {"IncludesItself", R"({"name": "T", "children": [{"template": "@Bad"}]})",
     "T/Bad: template \"@Bad\": template \"Bad\" contains itself"},
};

class BadTemplateTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadTemplateTest, FailsWithOneErrorNamingFileEntityAndField) {
  AssetDir dir;
  World world;
  auto& res = world.Service<Resources>();
  res.SetRoots({dir.resources()});
  // The name Bad is fixed by the table: rows with "spawn": "@Bad" need a template of that name to
  // exist, and IncludesItself relies on it to form a loop. A spawn field may name its own file; a
  // child made from it may not.
  const std::string file = dir.Write("Bad.json", GetParam().json);
  LogCapture log;
  LoadResult<const Template> t = res.LoadTemplate("Bad");
  EXPECT_FALSE(t);
  // For LayerOutOfRange the full text is the path followed by ": T: layer: must be 0..31". Testing
  // for equality also proves that nothing else is appended.
  EXPECT_EQ(t.error, file + ": " + GetParam().error);
  // This has to stop the test when nothing was logged, because lines()[0] below would then have no
  // element to read.
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(log.lines()[0].text, t.error);
  EXPECT_EQ(Instantiate(TemplateRef("Bad")), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);  // logged once per name
}

INSTANTIATE_TEST_SUITE_P(Table, BadTemplateTest, ::testing::ValuesIn(kBadTemplates),
                         [](const auto& param) { return std::string(param.param.label); });

TEST(BadTemplate, BrokenNestedTemplateNamesBothFiles) {
  AssetDir dir;
  World world;
  auto& res = world.Service<Resources>();
  res.SetRoots({dir.resources()});
  const std::string inner = dir.Write("Parts/Broken.json", R"({"components": [{"type": "Nope"}]})");
  const std::string outer = dir.Write("Outer.json", R"({"children": [{"template": "@Parts/Broken"}]})");
  LogCapture log;
  // Neither file sets a name, so the entities take theirs from the file names, Outer and Broken.
  // The message reads from the outside in: outer file, entity path, template reference, then the
  // complete message of the inner file.
  EXPECT_EQ(res.LoadTemplate("Outer").error,
            outer + ": Outer/Broken: template \"@Parts/Broken\": " + inner + ": Broken: Nope: unknown component");
  // One fault gives one log line although two files failed: the inner failure is carried in the
  // outer message and not logged by itself.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);

  dir.Write("Garbled.json", R"({"name": )");
  // Only the start is compared, since what follows is the JSON parser's own wording. rfind with
  // position 0 returns 0 just when the string begins with that prefix.
  EXPECT_EQ(res.LoadTemplate("Garbled").error.rfind(dir.resources().string() + "/Garbled.json: invalid JSON: ", 0), 0u);
}

// A rule of a nested template's component, run again for the file that
// overrides it, finds the entity its reference names inside that nested copy.
TEST(BadTemplate, ARuleFollowsAReferenceIntoANestedCopy) {
  AssetDir dir;
  World world;
  auto& res = world.Service<Resources>();
  res.SetRoots({dir.resources()});
  dir.Write("Parts/Pointing.json", R"({"components": [{"type": "Pointer", "other": "C"}],
      "children": [{"name": "C", "components": [{"type": "Span", "low": 0}]}]})");
  // First is a decoy: its Span starts at 7, so a rule that landed there instead of on C would meet
  // a low like the one the table's row with low 4 is refused for. The right C has low 0 and
  // passes. The Pointer in P sets no field; it is there to make the rule run for Outer.
  dir.Write("Outer.json", R"({"children": [{"name": "First", "components": [{"type": "Span", "low": 7}]},
      {"template": "@Parts/Pointing", "name": "P", "components": [{"type": "Pointer"}]}]})");
  LogCapture log;
  const LoadResult<const Template> t = res.LoadTemplate("Outer");
  EXPECT_TRUE(t) << t.error;
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// An instance of a nested template only overrides fields; the nested file
// already gave the required ones, but an override may not set them to none.
TEST(BadTemplate, RequiredFieldsOfANestedTemplateNeedNotBeRepeated) {
  AssetDir dir;
  World world;
  auto& res = world.Service<Resources>();
  res.SetRoots({dir.resources()});
  // Gun fills target and links, which the table shows to be required, and lets spawn name its own
  // file, so no further template has to be written.
  const std::string gun = dir.Write("Parts/Gun.json", R"({"components": [{"type": "Needy", "target": ".",
      "spawn": "@Parts/Gun", "links": [{"to": "."}]}]})");
  dir.Write("Tank.json", R"({"children": [{"template": "@Parts/Gun",
      "components": [{"type": "Needy", "count": 2}]}]})");
  dir.Write("BigGun.json", R"({"base": "@Parts/Gun", "components": [{"type": "Needy", "count": 3}]})");
  // Null differs from leaving the field out: a field left out keeps Gun's value, while null
  // replaces it with none and is refused.
  const std::string bad = dir.Write("BadTank.json", R"({"children": [{"template": "@Parts/Gun",
      "components": [{"type": "Needy", "target": null}]}]})");
  LogCapture log;
  EXPECT_TRUE(res.LoadTemplate("Tank"));
  EXPECT_TRUE(res.LoadTemplate("BigGun"));
  // Messages about a copy of another template name that template's file too.
  EXPECT_EQ(res.LoadTemplate("BadTank").error,
            bad + " (base " + gun + "): BadTank/Gun: Needy.target: required, may not be none");
}

// A whole-object rule sees the values after every layer, and blames the file
// that set them last: a variant, or a file holding a copy that overrides.
TEST(BadTemplate, RulesSeeEveryLayerAndNameTheFileThatBrokeThem) {
  AssetDir dir;
  World world;
  auto& res = world.Service<Resources>();
  res.SetRoots({dir.resources()});
  // Off on load: the copy the rule reads belongs to no entity.
  const std::string span = dir.Write("Parts/Span.json",
                                     R"({"components": [{"type": "Span", "low": 1, "high": 4, "enabled": false}]})");
  dir.Write("Plain.json", R"({"children": [{"template": "@Parts/Span"}]})");
  // The rule wants high above low. Wider keeps the inherited low of 1 and lifts high to 9, so it
  // passes.
  dir.Write("Wider.json", R"({"base": "@Parts/Span", "components": [{"type": "Span", "high": 9}]})");
  // Raised lifts low to 6 while high stays at the inherited 4, so only the merged values break the
  // rule. The message names the field high, although low is what Raised wrote.
  const std::string raised = dir.Write("Raised.json", R"({"base": "@Parts/Span", "components": [{"type": "Span", "low": 6}]})");
  // Here a child copy overrides: high 0 meets the inherited low of 1. The path in the message is
  // Holder/Span because the copy sits below Holder, whereas a variant such as Raised is itself the
  // root.
  const std::string holder = dir.Write("Holder.json", R"({"children": [{"template": "@Parts/Span",
      "components": [{"type": "Span", "high": 0}]}]})");
  LogCapture log;
  EXPECT_TRUE(res.LoadTemplate("Parts/Span"));
  EXPECT_TRUE(res.LoadTemplate("Plain"));
  EXPECT_TRUE(res.LoadTemplate("Wider"));
  EXPECT_EQ(res.LoadTemplate("Raised").error,
            raised + " (base " + span + "): Raised: Span.high: must be above low 6, got 4");
  EXPECT_EQ(res.LoadTemplate("Holder").error,
            holder + " (base " + span + "): Holder/Span: Span.high: must be above low 1, got 0");
}

TEST(BadDataAsset, FailsWithTheFileAndField) {
  AssetDir dir;
  World world;
  auto& res = world.Service<Resources>();
  res.SetRoots({dir.resources()});
  // Data assets belong to no entity, so the messages start at the type name and not at an entity
  // path. The first case has no type to name, so its message starts with the fault itself.
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"value": 1})", "a data asset needs \"type\": \"<class>\""},
      {R"({"type": "Mystery"})", "Mystery: unknown data asset type"},
      {R"({"type": "TestData", "value": "x"})", "TestData.value: expected a whole number, got a string"},
      {R"({"type": "TestData", "next": "@Missing"})",
       "TestData.next: no data asset \"Missing\" in the resource folders"},
      {R"({"type": "TestData", "enemy": "@Missing"})", "TestData.enemy: unknown template \"@Missing\""},
  };
  LogCapture log;
  int n = 0;
  for (const Case& c : cases) {
    // The counter gives Data/Bad0 to Data/Bad4, so no case can meet a result stored under an
    // earlier case's name.
    const std::string name = "Data/Bad" + std::to_string(n++);
    const std::string file = dir.Write(name + ".json", c.json);
    EXPECT_EQ(res.Load<TestData>(name), nullptr) << c.json;
    // Load returns only a pointer, so the reason is read from lastError() before the next case
    // loads. Where the fault is a reference to something missing, the error still names the file
    // that holds the reference.
    EXPECT_EQ(res.lastError(), file + ": " + c.error);
  }
}

}  // namespace
}  // namespace eng::testing
