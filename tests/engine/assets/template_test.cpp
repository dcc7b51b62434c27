/*
 * Follows mostly valid files on their way to live entities: a test writes them into its own
 * folder, loads or instantiates them by name, and checks the fields, references and callbacks of
 * the result. Scenes, data assets and text lookup are covered in the same way. Several tests share
 * kSoldier as their large example. Probe notes its callbacks in Journal(), so the order of the
 * entries there stands for the order of the calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "tests/engine/assets/asset_dir.h"
#include "tests/engine/assets/test_components.h"

namespace eng::testing {
namespace {

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal lives outside the fixture, so entries left by an earlier test in the same run
    // must go first.
    Journal().clear();
    resources().SetRoots({dir.resources()});
    resources().SetScenesDir(dir.scenes());
  }
  Resources& resources() { return world.Service<Resources>(); }

  // Declared before world and so destroyed after it: the folder object outlives the World and the
  // Resources that read from it.
  AssetDir dir;
  World world;
};

// The first test reads these values back one by one. Some entries are there for edge cases: Body's
// buddy uses the root's own name as a path, Gun starts inactive for the callback test, and marks,
// waves and spawns each end in an empty entry ("", {} and null).
constexpr const char* kSoldier = R"({
  "name": "Soldier", "tag": "Enemy", "layer": 3, "position": [1, 2, 3], "scale": [2, 2, 2],
  "components": [{
    "type": "Probe", "flag": true, "count": 7, "speed": 2.5, "label": "hi", "mode": "Run",
    "uv": [0.5, 1], "offset": [1, 2, 3], "tint": "#ff000080", "turn": [0, 90, 0],
    "falloff": [[0, 1], [1, 0, -1, -1]],
    "fade": {"colors": [[0, "#000000"], [1, [1, 1, 1]]], "alphas": [[0, 1], [1, 0]]},
    "target": "Body/Gun", "muzzle": "Body/Gun", "buddy": "Body", "receiver": ".",
    "numbers": [1, 2, 3], "flags": [true, false],
    "stats": {"count": 4, "marks": ["Body", ""]}, "waves": [{"speed": 9}, {}],
    "spawn": "@Props/Tree", "spawns": ["@Props/Tree", null], "data": "@Data/Config"
  }, {"type": "Receiver"}],
  "children": [
    {"name": "Body", "components": [{"type": "Probe", "buddy": "Soldier"}],
     "children": [{"name": "Gun", "position": [0, 1, 0], "active": false,
                   "components": [{"type": "Probe"}]}]}
  ]
})";

// Tree and Config have to be there along with Soldier: a spawn or data reference to a missing file
// makes the load of Soldier itself fail, and the tests would get null instead of an entity.
void WriteSoldier(const AssetDir& dir) {
  dir.Write("Units/Soldier.json", kSoldier);
  dir.Write("Props/Tree.json", R"({"name": "Tree"})");
  dir.Write("Data/Config.json", R"({"type": "TestData", "value": 5})");
}

TEST_F(TemplateTest, CopyGetsEveryKindOfFieldAndACloneName) {
  WriteSoldier(dir);
  // The pose given here replaces the file's root position, so (1, 2, 3) gives way to (10, 0, 0),
  // while the scale of 2 stays. The leading @ is optional, as the call without it at the end of
  // this test shows.
  Entity* e = Instantiate(TemplateRef("@Units/Soldier"), Vec3{10, 0, 0}, Quat::identity());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->name(), "Soldier(Clone)");
  EXPECT_EQ(e->tag(), "Enemy");
  EXPECT_EQ(e->layer(), 3);
  EXPECT_EQ(e->transform().position(), (Vec3{10, 0, 0}));
  EXPECT_EQ(e->transform().localScale(), (Vec3{2, 2, 2}));

  auto* p = e->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, 7);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->mode, Mode::Run);
  EXPECT_EQ(p->uv, (Vec2{0.5f, 1}));
  EXPECT_EQ(p->offset, (Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(p->tint.r, 1);
  // The last two digits of #ff000080 are alpha: hex 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
  // turn is written in degrees: 90 about y swings +z onto +x, so the x of the turned vector is 1.
  EXPECT_NEAR((p->turn * Vec3{0, 0, 1}).x, 1, 1e-5);
  EXPECT_FLOAT_EQ(p->falloff.Evaluate(0), 1);
  EXPECT_FLOAT_EQ(p->falloff.Evaluate(1), 0);
  EXPECT_NEAR(p->fade.Evaluate(1).a, 0, 1e-6);
  EXPECT_NEAR(p->fade.Evaluate(1).g, 1, 1e-6);
  EXPECT_EQ(p->numbers, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(p->flags, (std::vector<bool>{true, false}));
  EXPECT_EQ(p->stats.count, 4);
  EXPECT_FLOAT_EQ(p->stats.speed, 0.5f);  // the record's default
  ASSERT_EQ(p->stats.marks.size(), 2u);
  EXPECT_FALSE(p->stats.marks[1]);
  ASSERT_EQ(p->waves.size(), 2u);
  EXPECT_FLOAT_EQ(p->waves[0].speed, 9);
  EXPECT_EQ(p->waves[1].count, 1);
  EXPECT_EQ(p->spawn.name(), "Props/Tree");
  ASSERT_EQ(p->spawns.size(), 2u);
  EXPECT_TRUE(p->spawns[1].empty());
  ASSERT_NE(p->data, nullptr);
  EXPECT_EQ(p->data->value, 5);
  EXPECT_EQ(p->data, resources().Load<TestData>("Data/Config"));  // one copy per name

  Entity* body = &e->transform().Find("Body")->entity();
  Entity* gun = &e->transform().Find("Body/Gun")->entity();
  EXPECT_EQ(p->target.get(), gun);
  // target and muzzle hold the same path, yet one gives the entity and the other its Transform:
  // the type of the field decides what a path yields.
  EXPECT_EQ(p->muzzle.get(), &gun->transform());
  EXPECT_EQ(p->buddy.get(), body->GetComponent<Probe>());
  EXPECT_EQ(p->receiver.get(), e->GetComponent<Receiver>());
  EXPECT_EQ(p->stats.marks[0].get(), body);
  // A path may start with the root's own name.
  EXPECT_EQ(body->GetComponent<Probe>()->buddy.get(), p);
  EXPECT_FALSE(gun->activeSelf());
  EXPECT_EQ(gun->transform().localPosition(), (Vec3{0, 1, 0}));

  // The no-pose form keeps the template's own root pose.
  Entity* second = Instantiate(TemplateRef("Units/Soldier"));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->transform().position(), (Vec3{1, 2, 3}));
}

TEST_F(TemplateTest, ReferencesResolveInsideEachCopy) {
  WriteSoldier(dir);
  TemplateRef ref("Units/Soldier");
  Entity* a = ref.Instantiate(Vec3{}, Quat::identity());
  Entity* b = ref.Instantiate(Vec3{}, Quat::identity());
  ASSERT_TRUE(a && b);
  auto* pa = a->GetComponent<Probe>();
  auto* pb = b->GetComponent<Probe>();
  EXPECT_TRUE(pb->target->transform().IsChildOf(b->transform()));
  EXPECT_TRUE(pa->target->transform().IsChildOf(a->transform()));
  // Both copies start from the one path "Body/Gun". Were it resolved once for the template, both
  // targets would be the same entity.
  EXPECT_NE(pa->target.get(), pb->target.get());
  EXPECT_EQ(pb->buddy->entity().transform().parent(), &b->transform());
  // The template was read once and stays cached.
  EXPECT_EQ(resources().LoadTemplate("Units/Soldier").value.get(), ref.Get());
}

// Expects Awake and OnEnable as a pair for one entity before the next entity has its turn, parent
// before child. It is not a pass of Awake over the whole copy followed by a pass of OnEnable.
TEST_F(TemplateTest, CallbacksWaitForTheWholeHierarchyAndRunInHierarchyOrder) {
  WriteSoldier(dir);
  Entity* e = Instantiate(TemplateRef("Units/Soldier"), Vec3{}, Quat::identity());
  ASSERT_NE(e, nullptr);
  // The inactive Gun's Probe sleeps until it is first activated.
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "Awake Soldier(Clone)", "OnEnable Soldier(Clone)",
                           "Awake Soldier(Clone)/Body", "OnEnable Soldier(Clone)/Body"}));
  // Fields, references included, were in before the first callback.
  EXPECT_TRUE(e->GetComponent<Probe>()->buddyWasSetAtAwake);
  Journal().clear();
  e->transform().Find("Body/Gun")->entity().SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Soldier(Clone)/Body/Gun",
                                                 "OnEnable Soldier(Clone)/Body/Gun"}));
}

TEST_F(TemplateTest, AnyComponentMayStartDisabled) {
  dir.Write("Units/Idle.json", R"({"name": "Idle", "components": [{"type": "Probe", "enabled": false}]})");
  Entity* e = Instantiate(TemplateRef("Units/Idle"), Vec3{}, Quat::identity());
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->GetComponent<Probe>()->enabled());
  EXPECT_EQ(Journal(), std::vector<std::string>{"Awake Idle(Clone)"});  // woken, not enabled
  Journal().clear();
  e->GetComponent<Probe>()->SetEnabled(true);
  EXPECT_EQ(Journal(), std::vector<std::string>{"OnEnable Idle(Clone)"});

  // "enabled" is checked for its kind like other fields: 3 is not a boolean, so the whole template
  // is refused and nothing is made.
  dir.Write("Units/Bad.json", R"({"name": "Bad", "components": [{"type": "Probe", "enabled": 3}]})");
  LogCapture log;
  EXPECT_EQ(Instantiate(TemplateRef("Units/Bad"), Vec3{}, Quat::identity()), nullptr);
  EXPECT_TRUE(log.Contains("Probe.enabled"));
}

TEST_F(TemplateTest, NestedTemplateInstancesTakeOverridesAndKeepTheirOwnReferences) {
  dir.Write("Parts/Turret.json", R"({"name": "Turret", "components": [{"type": "Probe",
      "target": "Barrel"}], "children": [{"name": "Barrel"}]})");
  // Left changes only its name and position and serves as the control. Right uses the other ways
  // to alter an instance: changed fields, an added component, an override further down and an
  // extra child.
  dir.Write("Units/Tank.json", R"({"name": "Tank",
      "components": [{"type": "Probe", "target": "Left/Barrel", "buddy": "Right"}],
      "children": [
        {"template": "@Parts/Turret", "name": "Left", "position": [-1, 0, 0]},
        {"template": "@Parts/Turret", "name": "Right", "active": false,
         "components": [{"type": "Probe", "count": 9, "buddy": "Right"}],
         "addComponents": [{"type": "Receiver"}],
         "overrides": [{"path": "Barrel", "position": [0, 0, 2]}],
         "children": [{"name": "Flag"}]}]})");
  Entity* tank = Instantiate(TemplateRef("Units/Tank"));
  ASSERT_NE(tank, nullptr);
  Transform* left = tank->transform().Find("Left");
  Transform* right = tank->transform().Find("Right");
  ASSERT_TRUE(left && right);
  EXPECT_EQ(left->localPosition(), (Vec3{-1, 0, 0}));
  EXPECT_FALSE(right->entity().activeSelf());
  EXPECT_NE(tank->transform().Find("Right/Flag"), nullptr);
  // The path "Barrel" was written in Turret.json, so it stays within Left although Right has a
  // Barrel too.
  EXPECT_EQ(left->entity().GetComponent<Probe>()->target.get(), &left->Find("Barrel")->entity());
  // An instance's "components" change fields of its root's components (paths
  // then run in the outer file); "addComponents" adds others; "overrides"
  // reach the entities below.
  auto* rightProbe = right->entity().GetComponent<Probe>();
  EXPECT_EQ(rightProbe->target.get(), &right->Find("Barrel")->entity());
  EXPECT_EQ(rightProbe->count, 9);
  EXPECT_EQ(rightProbe->buddy.get(), rightProbe);
  std::vector<Probe*> probes;
  right->entity().GetComponents(probes);
  // The override changed the Probe that Turret brought along; a count of 2 would mean that it had
  // been added beside it.
  EXPECT_EQ(probes.size(), 1u);
  EXPECT_NE(right->entity().GetComponent<Receiver>(), nullptr);
  EXPECT_EQ(right->Find("Barrel")->localPosition(), (Vec3{0, 0, 2}));
  // Left's Barrel and count stay at their defaults, which shows that Right's changes touch Right's
  // copy and not the shared Turret template.
  EXPECT_EQ(left->Find("Barrel")->localPosition(), (Vec3{}));
  EXPECT_EQ(left->entity().GetComponent<Probe>()->count, 0);
  auto* root = tank->GetComponent<Probe>();
  EXPECT_EQ(root->target.get(), &left->Find("Barrel")->entity());
  EXPECT_EQ(root->buddy.get(), right->entity().GetComponent<Probe>());
}

TEST_F(TemplateTest, ScenesKeepRootNamesAndResolvePathsFromARoot) {
  dir.Write("Props/Tree.json", R"({"name": "Tree", "components": [{"type": "Receiver"}]})");
  // Forest comes after Manager in the file, so Manager's receiver can resolve only once the later
  // roots are known as well. Forest is also a template copy, yet it is found under its plain name,
  // without "(Clone)".
  dir.WriteScene("Level", R"({"entities": [
      {"name": "Canvas", "children": [{"name": "Lobby", "children": [{"name": "Level"}]}]},
      {"name": "Manager", "components": [{"type": "Probe", "target": "Canvas/Lobby/Level",
                                         "receiver": "Forest"}]},
      {"template": "@Props/Tree", "name": "Forest"}]})");
  Scene* scene = world.LoadScene("Level");
  ASSERT_NE(scene, nullptr);
  Entity* manager = world.Find("Manager");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->scene(), scene);
  EXPECT_EQ(manager->GetComponent<Probe>()->target.get(), world.Find("Canvas/Lobby/Level"));
  ASSERT_NE(world.Find("Forest"), nullptr);
  EXPECT_EQ(manager->GetComponent<Probe>()->receiver.get(),
            world.Find("Forest")->GetComponent<Receiver>());

  LogCapture log;
  EXPECT_EQ(world.LoadScene("Nowhere"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene \"Nowhere\""));
}

TEST_F(TemplateTest, BrokenTemplateIsLoggedOnceAndInstantiatesNothing) {
  const std::string file = dir.Write("Bad.json", R"({"name": "Bad", "components": [{"type": "Nope"}]})");
  LogCapture log;
  const size_t before = world.entityCount();
  EXPECT_EQ(Instantiate(TemplateRef("Bad")), nullptr);
  EXPECT_EQ(Instantiate(TemplateRef("Bad")), nullptr);
  EXPECT_EQ(world.entityCount(), before);
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(log.lines()[0].text, file + ": Bad: Nope: unknown component");
  // The failure stays on record: asking again after two failed copies still gives the full text.
  EXPECT_EQ(resources().LoadTemplate("Bad").error, file + ": Bad: Nope: unknown component");
}

TEST_F(TemplateTest, DataAssetsAreLoadedOnceAndEnabledOnce) {
  dir.Write("Enemies/Zombie.json", R"({"name": "Zombie"})");
  dir.Write("Data/A.json", R"({"type": "TestData", "value": 1, "next": "@Data/B",
                              "enemy": "@Enemies/Zombie"})");
  dir.Write("Data/B.json", R"({"type": "TestData", "value": 2})");
  auto a = resources().Load<TestData>("Data/A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "Data/A");
  EXPECT_EQ(a->typeName(), "TestData");
  ASSERT_NE(a->next, nullptr);
  EXPECT_EQ(a->next->value, 2);
  EXPECT_EQ(a->enemy.name(), "Enemies/Zombie");
  // B came in through A's next, and loading it by name must give that same object. The enable
  // counts are read after this, so a second enabling caused by the repeated load would show as 2.
  EXPECT_EQ(resources().Load<TestData>("Data/B"), a->next);
  EXPECT_EQ(a->enableCount, 1);
  EXPECT_EQ(a->next->enableCount, 1);
}

TEST_F(TemplateTest, TextListAndExistsSearchTheRootsInOrder) {
  AssetDir generated;
  // Replaces the single root from SetUp. dir stands before generated, so its file wins where both
  // hold the same name.
  resources().SetRoots({dir.resources(), generated.resources()});
  dir.Write("languages_tsv.txt", "key\tEnglish\n");
  generated.Write("languages_tsv.txt", "shadowed");
  dir.Write("InitialMaps/Map2.json", "{}");
  dir.Write("InitialMaps/Map1.json", "{}");
  generated.Write("InitialMaps/Map1.json", "{}");
  generated.Write("InitialMaps/Map3.json", "{}");
  EXPECT_EQ(resources().LoadText("languages_tsv"), "key\tEnglish\n");
  auto asset = resources().Load<TextAsset>("languages_tsv");
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->text, "key\tEnglish\n");
  EXPECT_FALSE(resources().LoadText("missing").has_value());
  // The names from both roots are merged: Map1 exists in both but is listed once, and the result
  // is sorted although Map2 was written before Map1.
  EXPECT_EQ(resources().List("InitialMaps"),
            (std::vector<std::string>{"InitialMaps/Map1", "InitialMaps/Map2", "InitialMaps/Map3"}));
  EXPECT_TRUE(resources().Exists("InitialMaps/Map3"));
  EXPECT_FALSE(resources().Exists("InitialMaps/Map4"));
}

}  // namespace
}  // namespace eng::testing
