// The shipped humanoid rig: the bones and paths other templates rely on, its
// size and stance, and hands that stay on the grips wherever the weapon
// mounts turn while it walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/two_bone_ik.h"
#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/render/components/mesh_renderer.h"

namespace {

constexpr float kFrame = 1.0f / 60;
// Ends in a slash, so names below the spine are appended to it directly.
constexpr const char* kSpine = "Root1/Hips/Spine/";

// The first transform named `name` below and including `from`, breadth-first.
eng::Transform* FindBreadthFirst(eng::Transform& from, const std::string& name) {
  // Going level by level means that of two transforms with the same name the one nearer to the
  // start is returned. The result is null once the whole subtree has been searched.
  std::deque<eng::Transform*> queue{&from};
  while (!queue.empty()) {
    eng::Transform* t = queue.front();
    queue.pop_front();
    if (t->entity().name() == name) return t;
    for (eng::Transform* c : t->children()) queue.push_back(c);
  }
  return nullptr;
}

// Gives each test a new world with its own rig. The resource roots are set before the template is
// instantiated, because it is found by its path below them. If an ASSERT in SetUp fails, the test
// body is not run, so tests may use rig and animator without checking them.
class HumanoidRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Service<eng::Resources>().SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources"});
    rig = eng::Instantiate(eng::TemplateRef("Rigs/Humanoid"));
    ASSERT_NE(rig, nullptr);
    animator = rig->GetComponent<eng::Animator>();
    ASSERT_NE(animator, nullptr);
  }
  // Null means either that the path leads nowhere or that the entity there has no such constraint.
  // The path starts at the rig itself, not at the spine.
  eng::TwoBoneIKConstraint* Constraint(const char* path) {
    eng::Transform* t = rig->transform().Find(path);
    return t ? t->entity().GetComponent<eng::TwoBoneIKConstraint>() : nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }

  // Declared before the world, so it is built first and destroyed last and also catches errors
  // logged while SetUp loads the rig.
  eng::LogCapture log;
  eng::World world{3};
  eng::Entity* rig = nullptr;
  eng::Animator* animator = nullptr;
};

TEST_F(HumanoidRigTest, BonesParametersAndConstraintsAreWhereTemplatesLookForThem) {
  // The arm bones are looked for by name at any depth below Root1, while the grips and the head
  // are looked for by exact path. Moving a bone deeper passes; moving a grip does not.
  eng::Transform* root1 = rig->transform().Find("Root1");
  ASSERT_NE(root1, nullptr);
  for (const char* bone : {"RightUpperArm", "RightArm", "RightHand", "LeftUpperArm", "LeftArm",
                           "LeftHand"})
    EXPECT_NE(FindBreadthFirst(*root1, bone), nullptr) << bone;
  for (const char* path : {"WeaponMountR/GripR", "WeaponMountL/GripL", "Torso", "Head/Mesh"})
    EXPECT_NE(rig->transform().Find(std::string(kSpine) + path), nullptr) << path;
  for (const char* name : {"Shooting", "Explode", "InputX", "InputY", "Goal", "Walk", "Attack",
                           "Run", "Idle"})
    EXPECT_TRUE(animator->HasParameter(name)) << name;

  eng::TwoBoneIKConstraint* right = Constraint("RightArmIK");
  eng::TwoBoneIKConstraint* left = Constraint("LeftArmIK");
  ASSERT_TRUE(right && left);
  // Compares the transforms themselves, so a constraint bound to another bone of the same name
  // fails.
  EXPECT_EQ(right->tip.get(), FindBreadthFirst(*root1, "RightHand"));
  EXPECT_EQ(left->target.get(), rig->transform().Find(std::string(kSpine) + "WeaponMountL/GripL"));
  EXPECT_FLOAT_EQ(right->weight(), 0);  // arms at rest until raised
  // Lets the animator and the constraints run before the errors are counted, so the count covers
  // more than loading.
  Frames(2);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
}

TEST_F(HumanoidRigTest, StandsAboutTwoUnitsTallOnTheGroundFacingForward) {
  // The limits start inside out, so the first corner replaces both.
  float low = 1e9f, high = -1e9f;
  std::vector<eng::MeshRenderer*> parts;
  rig->GetComponentsInChildren(parts);
  EXPECT_GE(parts.size(), 12u);
  for (eng::MeshRenderer* r : parts) {
    const eng::MeshBounds& b = r->meshData().bounds;
    const eng::Mat4 m = r->transform().localToWorldMatrix();
    // Bits 0, 1 and 2 of i choose the sign for x, y and z: i = 5 gives +x, -y, +z. All eight
    // corners are needed, because in a turned part any of them may be the lowest or the highest in
    // the world.
    for (int i = 0; i < 8; ++i) {
      const eng::Vec3 corner{b.center.x + ((i & 1) ? b.extents.x : -b.extents.x),
                             b.center.y + ((i & 2) ? b.extents.y : -b.extents.y),
                             b.center.z + ((i & 4) ? b.extents.z : -b.extents.z)};
      const float y = m.MultiplyPoint(corner).y;
      low = std::min(low, y);
      high = std::max(high, y);
    }
  }
  EXPECT_NEAR(low, 0, 0.02f);
  EXPECT_NEAR(high, 2, 0.1f);
  // An eye more than 0.1 along +z shows which way the face looks.
  EXPECT_GT(rig->transform().Find(std::string(kSpine) + "Head/EyeR")->position().z, 0.1f);
}

TEST_F(HumanoidRigTest, HandsStayOnTheGripsWhileWalkingAndAiming) {
  // The constraints rest at weight 0, where the arms follow the animation alone; at full weight
  // the hands have to reach their targets.
  Constraint("RightArmIK")->SetWeight(1);
  Constraint("LeftArmIK")->SetWeight(1);
  animator->SetBool("Shooting", true);
  animator->SetFloat("InputY", 1);
  eng::Transform* mountR = rig->transform().Find(std::string(kSpine) + "WeaponMountR");
  eng::Transform* mountL = rig->transform().Find(std::string(kSpine) + "WeaponMountL");
  eng::Transform* root1 = rig->transform().Find("Root1");
  eng::Transform* handR = FindBreadthFirst(*root1, "RightHand");
  eng::Transform* handL = FindBreadthFirst(*root1, "LeftHand");
  for (float yaw : {0.0f, 45.0f, -60.0f}) {
    mountR->SetLocalEulerAngles({0, yaw, 0});
    // The left mount turns the other way by half: with the right at 45 degrees it stands at -22.5,
    // and with -60 at 30. Each hand must therefore follow its own grip.
    mountL->SetLocalEulerAngles({0, -yaw * 0.5f, 0});
    // Checked after every tick, the first one after a turn included, so a hand that needs a few
    // frames to catch up fails. Forty ticks are two thirds of a second of walking for each yaw.
    for (int i = 0; i < 40; ++i) {
      world.Tick(kFrame);
      EXPECT_LT(eng::Distance(handR->position(), mountR->Find("GripR")->position()), 0.01f) << yaw;
      EXPECT_LT(eng::Distance(handL->position(), mountL->Find("GripL")->position()), 0.01f) << yaw;
    }
  }
}

}  // namespace
