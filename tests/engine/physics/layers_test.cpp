// The layer table is each World's own and comes from content; bodies and
// colliders read from templates.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/assets/asset_dir.h"

namespace eng::testing {
namespace {

// The inner block destroys the first World before the second is made. The Physics calls take no
// World argument, so the same lookup that gave 9 must give -1 once the new World is in place.
// Unknown names add no bits to a mask, hence 0.
TEST(PhysicsLayersTest, EachWorldHasItsOwnTable) {
  {
    World w;
    Physics::SetLayerName(9, "Enemy");
    EXPECT_EQ(Physics::NameToLayer("Enemy"), 9);
    EXPECT_EQ(Physics::LayerToName(9), "Enemy");
  }
  World w;
  EXPECT_EQ(Physics::NameToLayer("Enemy"), -1);
  EXPECT_EQ(Physics::GetMask({"Enemy"}), 0u);
}

// One World serves all the cases, so anything a refused table left behind would still be there for
// the final lookup. The duplicate case matters most: "Wall" is valid for layer 3 and fails at
// layer 4, so a loader that installed entries as it read them would be caught.
TEST(PhysicsLayersTest, ABrokenLayerTableIsRefusedWithWhereAndWhat) {
  AssetDir dir;
  World w;
  Resources& res = w.Service<Resources>();
  res.SetRoots({dir.resources()});
  struct Case {
    const char* names;
    const char* says;
  };
  int n = 0;
  for (const Case& c : {Case{R"({"32": "Far"})", "[\"32\"]: a layer is a number from 0 to 31"},
                        Case{R"({"x": "Far"})", "a layer is a number from 0 to 31"},
                        Case{R"({"3": ""})", "expected the layer's name"},
                        Case{R"({"3": 4})", "expected the layer's name, got a number"},
                        Case{R"({"3": "Wall", "4": "Wall"})", "\"Wall\" already names layer 3"},
                        Case{R"(["Wall"])", "expected an object of layer numbers to names"}}) {
    SCOPED_TRACE(c.names);
    // A new capture for each case, so an error from an earlier table can't satisfy this one's
    // checks.
    LogCapture log;
    // Numbered names give each case its own asset, Layers1 to Layers6, so no load can be answered
    // by an earlier one.
    const std::string name = "Layers" + std::to_string(++n);
    const std::string file =
        dir.Write(name + ".json", std::string(R"({"type": "PhysicsLayers", "names": )") + c.names + "}");
    EXPECT_EQ(res.Load<PhysicsLayers>(name), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": PhysicsLayers.names"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.says));
  }
  // Nothing of the broken tables was installed.
  EXPECT_EQ(Physics::NameToLayer("Wall"), -1);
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
  // The listed names are combined into one bit mask; comparing for equality also catches a stray
  // extra bit.
  EXPECT_EQ(rb->constraints, kFreezeRotationX | kFreezeRotationZ | kFreezePositionY);
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_FLOAT_EQ(hero->GetComponent<CapsuleCollider>()->height, 1.8f);
  // A template's "enabled": false still creates the component, which GetComponent finds in its
  // disabled state.
  EXPECT_FALSE(hero->GetComponent<BoxCollider>()->enabled());
  EXPECT_EQ(hero->GetComponent<CapsuleCollider>()->attachedRigidbody(), rb);

  LogCapture log;
  dir.Write("Bad.json", R"({"components": [{"type": "Rigidbody", "constraints": ["FreezeRotationW"]}]})");
  EXPECT_EQ(Instantiate(TemplateRef("Bad")), nullptr);
  // The error gives the position within the array, counted from 0, and the check below wants the
  // rejected text quoted as well.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Rigidbody.constraints[0]: expected one of"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "got \"FreezeRotationW\""));
}

}  // namespace
}  // namespace eng::testing
