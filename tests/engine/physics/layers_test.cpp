// The layer table is each World's own and comes from content; bodies and
// colliders read from templates.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/assets/asset_dir.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng::testing {
namespace {

TEST(PhysicsLayersTest, EachWorldHasItsOwnTable) {
  {
    // Never used by name: the static Physics calls act on the World that is alive, so the block's
    // end takes the table away with it.
    World w;
    Physics::SetLayerName(9, "Enemy");
    EXPECT_EQ(Physics::NameToLayer("Enemy"), 9);
    EXPECT_EQ(Physics::LayerToName(9), "Enemy");
  }
  World w;
  // An unknown name gives -1 as a layer but adds no bit to a mask, so a mask of unknown names is 0
  // and matches nothing. Code that shifts by a layer number has to check for -1 first.
  EXPECT_EQ(Physics::NameToLayer("Enemy"), -1);
  EXPECT_EQ(Physics::GetMask({"Enemy"}), 0u);
}

TEST(PhysicsLayersTest, ABrokenLayerTableIsRefusedWithWhereAndWhat) {
  AssetDir dir;
  World w;
  Resources& res = w.Service<Resources>();
  res.SetRoots({dir.resources()});
  struct Case {
    // JSON put in as the value of "names", so it may have the wrong type altogether.
    const char* names;
    const char* says;
  };
  int n = 0;
  // The cases cover a number out of range, a key that is no number, an empty name, a value of the
  // wrong type, a repeated name and a list in place of an object. In the repeated case layer 3 is
  // valid by itself, which is why the check after the loop matters: a refused table must not leave
  // its good entries behind.
  for (const Case& c : {Case{R"({"32": "Far"})", "[\"32\"]: a layer is a number from 0 to 31"},
                        Case{R"({"x": "Far"})", "a layer is a number from 0 to 31"},
                        Case{R"({"3": ""})", "expected the layer's name"},
                        Case{R"({"3": 4})", "expected the layer's name, got a number"},
                        Case{R"({"3": "Wall", "4": "Wall"})", "\"Wall\" already names layer 3"},
                        Case{R"(["Wall"])", "expected an object of layer numbers to names"}}) {
    SCOPED_TRACE(c.names);
    LogCapture log;
    // A new file for each case, so that the path in the error belongs to this case alone.
    const std::string name = "Layers" + std::to_string(++n);
    const std::string file =
        dir.Write(name + ".json", std::string(R"({"type": "PhysicsLayers", "names": )") + c.names + "}");
    // Loading the asset is also what installs its table in the World, so a null result has to mean
    // that nothing changed.
    EXPECT_EQ(res.Load<PhysicsLayers>(name), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": PhysicsLayers.names"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.says));
  }
  // Nothing of the broken tables was installed.
  EXPECT_EQ(Physics::NameToLayer("Wall"), -1);
}

TEST(PhysicsLayersTest, ABrokenCollisionMatrixIsRefusedNamingBothLayers) {
  AssetDir dir;
  World w;
  Resources& res = w.Service<Resources>();
  res.SetRoots({dir.resources()});
  // Valid in every case, so a refusal can come only from the "ignores" part.
  constexpr const char* kNames = R"({"9": "Enemy", "10": "Obstacle", "11": "Ground"})";
  struct Case {
    const char* ignores;
    // Path of the faulty entry below PhysicsLayers, with a list index where one item is at fault.
    const char* where;
    const char* says;
  };
  int n = 0;
  // Ignoring must be written from both sides. In the second case Ground and Obstacle list each
  // other and pass, but Enemy lists Ground while Ground lists only Obstacle, so the error falls on
  // Enemy.
  for (const Case& c :
       {Case{R"({"Enemy": ["Ground"]})", "ignores[\"Enemy\"]",
             "\"Enemy\" ignores \"Ground\", but ignores[\"Ground\"] does not list \"Enemy\""},
        Case{R"({"Enemy": ["Ground"], "Ground": ["Obstacle"], "Obstacle": ["Ground"]})",
             "ignores[\"Enemy\"]", "but ignores[\"Ground\"] does not list \"Enemy\""},
        Case{R"({"Enemy": ["Water"]})", "ignores[\"Enemy\"][0]", "no layer is named \"Water\" in names"},
        Case{R"({"Water": []})", "ignores[\"Water\"]", "no layer is named \"Water\" in names"},
        Case{R"({"Enemy": "Ground"})", "ignores[\"Enemy\"]", "expected a list of layer names, got a string"},
        Case{R"({"Enemy": [11]})", "ignores[\"Enemy\"][0]", "expected a layer's name, got a number"},
        Case{R"(["Enemy", "Ground"])", "ignores", "expected an object of layer names"}}) {
    SCOPED_TRACE(c.ignores);
    LogCapture log;
    const std::string name = "Matrix" + std::to_string(++n);
    const std::string file = dir.Write(name + ".json", std::string(R"({"type": "PhysicsLayers", "names": )") +
                                                           kNames + R"(, "ignores": )" + c.ignores + "}");
    EXPECT_EQ(res.Load<PhysicsLayers>(name), nullptr);
    // The closing colon pins the path to its end: "ignores" alone does not match an error placed
    // at one of its entries.
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": PhysicsLayers." + c.where + ": "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.says));
  }
  // Nothing of the broken tables was installed.
  EXPECT_EQ(Physics::NameToLayer("Enemy"), -1);
  // Asked by number, because the names were never installed.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 11));

  dir.Write("Good.json", std::string(R"({"type": "PhysicsLayers", "names": )") + kNames +
                             R"(, "ignores": {"Enemy": ["Ground", "Enemy"], "Ground": ["Enemy"]}})");
  // Accepted because Enemy and Ground list each other; a layer that ignores itself needs just its
  // own single entry.
  ASSERT_NE(res.Load<PhysicsLayers>("Good"), nullptr);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 11));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 9));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 9));
  // Pairs that are not listed go on colliding, including Ground with itself.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 10));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(11, 11));
}

class LayerMatrixTest : public PhysicsTest {};

// Layers that ignore each other do not push, whether the matrix came before
// the bodies or after they met; queries still see both.
TEST_F(LayerMatrixTest, IgnoredLayersDoNotPushButQueriesSeeThem) {
  // Plain layer numbers are enough here; no names have to be registered.
  constexpr int kEnemy = 9, kGround = 11;
  for (const bool before : {true, false}) {
    SCOPED_TRACE(before ? "matrix first" : "matrix after the bodies met");
    // The second pass starts without the bodies and matrix changes of the first.
    Restart();
    if (before) Physics::IgnoreLayerCollision(kEnemy, kGround);
    Entity& ground = Ground();
    ground.SetLayer(kGround);
    Entity& enemy = Ball("Enemy", {0, 0.5f, 0});
    enemy.SetLayer(kEnemy);
    // Left on its default layer as a control: it must keep resting on the same ground that the
    // enemy falls through.
    Entity& ally = Ball("Ally", {2, 0.5f, 0});
    // Gives the enemy time to touch the ground, so in the second pass the matrix has to end a
    // contact that already exists.
    Steps(5);
    if (!before) Physics::IgnoreLayerCollision(kEnemy, kGround);
    // 40 steps of 0.02 s are 0.8 s, a free fall of about 3 units, well beyond the -1 asked for
    // below.
    Steps(40);
    EXPECT_LT(enemy.transform().position().y, -1.0f);
    EXPECT_NEAR(ally.transform().position().y, 0.5f, 0.05f);
    RaycastHit hit;
    // Query masks hold one bit per layer and do not consult the matrix, so the ground is found
    // although the enemy ignores it.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, 1u << kGround));
    EXPECT_EQ(&hit.collider->entity(), &ground);
    std::vector<Collider*> touching;
    EXPECT_EQ(Physics::OverlapSphere(enemy.transform().position(), 0.6f, touching, 1u << kEnemy), 1);

    // And meet again once the matrix lets them.
    Physics::IgnoreLayerCollision(kEnemy, kGround, false);
    enemy.transform().SetPosition({0, 0.5f, 0});
    // After the fall the enemy moves at about 8 units/s; without the reset it would strike the
    // ground at that speed instead of settling.
    enemy.GetComponent<Rigidbody>()->SetVelocity({});
    Steps(40);
    EXPECT_NEAR(enemy.transform().position().y, 0.5f, 0.05f);
  }
}

TEST(PhysicsLayersTest, TemplatesConfigureBodiesAndColliders) {
  AssetDir dir;
  World w;
  w.Service<Resources>().SetRoots({dir.resources()});
  dir.Write("Hero.json", R"({"layer": 8, "components": [
      {"type": "Rigidbody", "mass": 70, "isKinematic": true,
       "constraints": ["FreezeRotationX", "FreezeRotationZ", "FreezePositionY"]},
      {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2], "enabled": false}]})");
  Entity* hero = Instantiate(TemplateRef("Hero"));
  ASSERT_NE(hero, nullptr);
  const auto* rb = hero->GetComponent<Rigidbody>();
  // The listed names are combined into one bit mask.
  EXPECT_EQ(rb->constraints, kFreezeRotationX | kFreezeRotationZ | kFreezePositionY);
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_FLOAT_EQ(hero->GetComponent<CapsuleCollider>()->height, 1.8f);
  // A disabled component is still attached and still found by GetComponent.
  EXPECT_FALSE(hero->GetComponent<BoxCollider>()->enabled());
  // The collider belongs to the body on its own entity without the template saying so.
  EXPECT_EQ(hero->GetComponent<CapsuleCollider>()->attachedRigidbody(), rb);

  LogCapture log;
  // There is no W axis, so the name is refused; the error gives its index in the list and quotes
  // it, and no entity is made.
  dir.Write("Bad.json", R"({"components": [{"type": "Rigidbody", "constraints": ["FreezeRotationW"]}]})");
  EXPECT_EQ(Instantiate(TemplateRef("Bad")), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Rigidbody.constraints[0]: expected one of"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "got \"FreezeRotationW\""));
}

}  // namespace
}  // namespace eng::testing
