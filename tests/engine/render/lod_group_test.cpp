#include "engine/render/components/lod_group.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/core/world_api.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/render_list.h"
#include "engine/render/scene_bridge.h"

namespace eng {
namespace {

// Full detail with real shadows, coarse with real shadows, lowest on a blob.
const std::array<LodLevel, 3> kLevels = {{{0.2f, 0, LodShadow::Cast},
                                          {0.1f, 1, LodShadow::Cast},
                                          {0.0f, 2, LodShadow::Blob}}};

TEST(LodGroupTest, ChoosesByScreenHeightAndStepsBackOnlyPastTheMargin) {
  struct Case {
    float height;
    int current;
    int expected;
  };
  const Case cases[] = {
      {0.5f, -1, 0},     // first choice: plain thresholds
      {0.2f, -1, 0},     // a threshold belongs to its own level
      {0.15f, -1, 1},
      {0.05f, -1, 2},
      {0.0f, -1, 2},     // below every threshold the last level stays
      {0.19f, 0, 1},     // coarser at once
      {0.01f, 0, 2},
      {0.21f, 1, 1},     // finer only 15 % past the threshold...
      {0.23f, 1, 0},     // ...then it steps up
      {0.11f, 2, 2},
      {0.25f, 2, 0},     // far past both: both steps at once
      {0.2f, 2, 1},      // past the coarse margin only
      {0.3f, 7, 0},      // a stale level is chosen afresh
  };
  for (const Case& c : cases)
    EXPECT_EQ(LodGroup::ChooseLevel(kLevels, c.height, c.current, 0.15f), c.expected)
        << "height " << c.height << " from level " << c.current;
  EXPECT_EQ(LodGroup::ChooseLevel({}, 1, -1, 0.15f), -1);
}

class LodSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Entity& cam = world.CreateEntity("Camera");
    cam.AddComponent<Camera>().fieldOfView = 60;
  }

  // A two-part character `distance` units in front of the camera.
  LodGroup& AddCharacter(float distance) {
    Entity& root = world.CreateEntity("Character");
    root.transform().SetLocalPosition({0, 0, distance});
    for (const char* part : {"Body", "Head"}) {
      Entity& e = world.CreateEntity(part, &root.transform());
      e.AddComponent<MeshRenderer>().mesh = part[0] == 'B' ? PrimitiveMesh::Capsule : PrimitiveMesh::Sphere;
    }
    LodGroup& group = root.AddComponent<LodGroup>();
    group.levels.assign(kLevels.begin(), kLevels.end());
    return group;
  }

  int Casters() const {
    int n = 0;
    for (const DrawItem& item : list.items) n += item.castShadows ? 1 : 0;
    return n;
  }

  World world;
  RenderList list;
};

TEST_F(LodSceneTest, NearGroupsDrawWholeAndCastFarOnesDrawLowestOnABlob) {
  // At 60 degrees a 2-unit character is 0.2 of the screen at about 8.7 units.
  LodGroup& group = AddCharacter(5);
  BuildRenderList(world, 540, 960, list);
  EXPECT_EQ(group.currentLevel(), 0);
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[0].mesh, &BuiltinMesh(PrimitiveMesh::Capsule));
  EXPECT_EQ(Casters(), 2);
  EXPECT_TRUE(list.blobs.empty());

  group.transform().SetLocalPosition({0, 0, 60});
  group.transform().SetLocalScale({2, 2, 2});
  BuildRenderList(world, 540, 960, list);
  EXPECT_EQ(group.currentLevel(), 2);
  EXPECT_EQ(list.items[0].mesh, &BuiltinMesh(PrimitiveMesh::Capsule, 2));
  EXPECT_EQ(list.items[1].mesh, &BuiltinMesh(PrimitiveMesh::Sphere, 2));
  EXPECT_EQ(Casters(), 0);
  ASSERT_EQ(list.blobs.size(), 1u);
  EXPECT_FLOAT_EQ(list.blobs[0].position.z, 60);
  EXPECT_FLOAT_EQ(list.blobs[0].radius, group.blobRadius * 2);

  // A hidden group leaves no blob behind, and its parts go back to normal.
  group.entity().SetActive(false);
  BuildRenderList(world, 540, 960, list);
  EXPECT_TRUE(list.items.empty());
  EXPECT_TRUE(list.blobs.empty());
  group.entity().SetActive(true);
  group.SetEnabled(false);
  BuildRenderList(world, 540, 960, list);
  EXPECT_EQ(list.items[0].mesh, &BuiltinMesh(PrimitiveMesh::Capsule));
  EXPECT_EQ(Casters(), 2);
  EXPECT_TRUE(list.blobs.empty());
}

TEST_F(LodSceneTest, TriangleCountFallsWithEveryLevel) {
  LodGroup& group = AddCharacter(5);
  const int64_t full = group.TriangleCount(0);
  EXPECT_EQ(full, static_cast<int64_t>(BuiltinMesh(PrimitiveMesh::Capsule).triangleCount() +
                                       BuiltinMesh(PrimitiveMesh::Sphere).triangleCount()));
  EXPECT_LT(group.TriangleCount(1), full);
  EXPECT_LT(group.TriangleCount(2), group.TriangleCount(1));
}

}  // namespace
}  // namespace eng
