// The humanoid rig drawn offscreen in its main poses, side by side: idle,
// walking, walking while holding two guns on the turned weapon mounts,
// celebrating and spinning. The pictures go to build/<preset>/rig_poses/ for
// a person to look at: poses.png from the front, game_view.png from behind
// and above, as the game's camera sees a character walking up the screen.
// The test checks that every pose draws and differs from standing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/two_bone_ik.h"
#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/core/entity.h"
#include "engine/core/world_api.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/light.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_list.h"
#include "engine/render/scene_bridge.h"
#include "tests/gfx/gfx_fixture.h"

namespace eng::testing {
namespace {

constexpr int kWidth = 1200, kHeight = 480;
constexpr float kSpacing = 1.6f;

struct Pose {
  const char* name;
  float walk;            // "InputY"
  const char* flag;      // a Bool set to true, or none
  bool armed;            // guns on the mounts, hands on the grips
};
constexpr Pose kPoses[] = {
    {"idle", 0, nullptr, false},
    {"walk", 1, nullptr, false},
    {"aim", 0.8f, "Shooting", true},
    {"celebrate", 0, "Goal", false},
    {"spin", 0, "Explode", false},
};

std::filesystem::path OutputDir() {
  // ZS_GENERATED_DIR is <build>/generated/Resources.
  return std::filesystem::path(ZS_GENERATED_DIR).parent_path().parent_path() / "rig_poses";
}

class RigPoseRenderTest : public GfxTest {
 protected:
  // A gun under a weapon mount with its handle on the mount's grip.
  static void AddGun(Transform& mount, const std::shared_ptr<Material>& material) {
    Transform* grip = mount.childCount() > 0 ? mount.GetChild(0) : &mount;
    Entity& gun = mount.entity().world().CreateEntity("Gun", &mount);
    gun.transform().SetLocalPosition(grip->localPosition() + Vec3{0, 0.07f, 0.12f});
    gun.transform().SetLocalScale({0.1f, 0.13f, 0.42f});
    auto& r = gun.AddComponent<MeshRenderer>();
    r.mesh = PrimitiveMesh::Cube;
    r.SetSharedMaterial(material);
  }
};

TEST_F(RigPoseRenderTest, EveryPoseDrawsAndDiffersFromStanding) {
  World world(5);
  Resources& resources = world.Service<Resources>();
  resources.SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources"});
  const std::shared_ptr<Material> gunMaterial = resources.Load<Material>("Materials/Gun");
  ASSERT_NE(gunMaterial, nullptr);

  const float left = -kSpacing * (std::size(kPoses) - 1) / 2.0f;
  std::vector<Entity*> rigs;
  for (size_t i = 0; i < std::size(kPoses); ++i) {
    Entity* rig = Instantiate(TemplateRef("Rigs/Humanoid"),
                              {left + kSpacing * static_cast<float>(i), 0, 0},
                              Quat::Euler(0, 180 - 25, 0));
    ASSERT_NE(rig, nullptr);
    auto* animator = rig->GetComponent<Animator>();
    const Pose& p = kPoses[i];
    animator->SetFloat("InputY", p.walk);
    if (p.flag) animator->SetBool(p.flag, true);
    if (p.armed) {
      Transform* spine = rig->transform().Find("Root1/Hips/Spine");
      Transform* mountR = spine->Find("WeaponMountR");
      Transform* mountL = spine->Find("WeaponMountL");
      AddGun(*mountR, gunMaterial);
      AddGun(*mountL, gunMaterial);
      mountR->SetLocalEulerAngles({0, 25, 0});
      mountL->SetLocalEulerAngles({0, -10, 0});
      for (const char* ik : {"RightArmIK", "LeftArmIK"})
        rig->transform().Find(ik)->entity().GetComponent<TwoBoneIKConstraint>()->SetWeight(1);
    }
    rigs.push_back(rig);
  }
  Entity& camera = world.CreateEntity("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPositionAndRotation({0, 2.6f, -5.2f}, Quat::Euler(17, 0, 0));
  camera.AddComponent<Camera>().fieldOfView = 40;
  world.CreateEntity("Sun").AddComponent<Light>().transform().SetEulerAngles({50, -30, 0});

  for (int i = 0; i < 20; ++i) world.Tick(1.0f / 60);
  RenderList list;
  BuildRenderList(world, kWidth, kHeight, list);
  Draw(list, kWidth, kHeight);
  std::filesystem::create_directories(OutputDir());
  EXPECT_TRUE(WritePng((OutputDir() / "poses.png").string(), kWidth, kHeight, pixels_));
  const std::vector<uint8_t> front = pixels_;

  // The game's camera: 15 up and 11 behind, 50 degrees down, at the size of
  // the game's window; the figures turned to walk away from it.
  for (Entity* rig : rigs) rig->transform().SetRotation(Quat::identity());
  camera.transform().SetPositionAndRotation({0, 15, -11}, Quat::Euler(50, 0, 0));
  camera.GetComponent<Camera>()->fieldOfView = 60;
  world.Tick(1.0f / 60);
  BuildRenderList(world, 540, 960, list);
  Draw(list, 540, 960);
  EXPECT_TRUE(WritePng((OutputDir() / "game_view.png").string(), 540, 960, pixels_));
  pixels_ = front;
  context_->Resize(kWidth, kHeight);

  // Each figure's column, compared with the standing one shifted over.
  const Rgba background = Pixel(2, kHeight - 2);
  const int column = kWidth / static_cast<int>(std::size(kPoses));
  auto drawn = [&](int c) { return CountDiffering(background, c * column, 0, (c + 1) * column, kHeight); };
  auto differing = [&](int c) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < column; ++x) {
        const Rgba a = Pixel(x, y), b = Pixel(c * column + x, y);
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 40) ++n;
      }
    return n;
  };
  const int standing = drawn(0);
  EXPECT_GT(standing, 2000);
  for (size_t c = 1; c < std::size(kPoses); ++c) {
    EXPECT_GT(drawn(static_cast<int>(c)), standing / 2) << kPoses[c].name;
    EXPECT_GT(differing(static_cast<int>(c)), standing / 5) << kPoses[c].name;
  }
}

}  // namespace
}  // namespace eng::testing
