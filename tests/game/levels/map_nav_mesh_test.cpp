// Every shipped map gets a nav mesh with room to walk: a map whose ground is
// missing, mislayered or covered by its blocks fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/nav_mesh_path.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace {

std::vector<std::string> ShippedMaps() {
  std::vector<std::string> names;
  const std::filesystem::path root = std::filesystem::path(ZS_ASSETS_DIR) / "Resources";
  for (const char* folder : {"InitialMaps", "RandomMaps", "BossMaps"})
    for (const auto& file : std::filesystem::directory_iterator(root / folder))
      if (file.path().extension() == ".json")
        names.push_back(std::string(folder) + "/" + file.path().stem().string());
  return names;
}

TEST(MapNavMesh, EveryShippedMapBuildsAWalkableMesh) {
  const std::vector<std::string> maps = ShippedMaps();
  ASSERT_FALSE(maps.empty());
  for (const std::string& name : maps) {
    SCOPED_TRACE(name);
    eng::LogCapture log;
    eng::World world;
    eng::Resources& res = world.Service<eng::Resources>();
    res.SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources", ZS_GENERATED_DIR});
    res.LoadDataAsset("Data/Layers");
    eng::Entity* copy = eng::TemplateRef(name).Instantiate();
    ASSERT_NE(copy, nullptr);
    world.Tick(1.0f / 60);
    std::vector<eng::NavMeshSurface*> surfaces;
    copy->GetComponents(surfaces);
    ASSERT_EQ(surfaces.size(), 1u) << "the map's root needs one NavMeshSurface";
    const eng::NavMeshSurface* surface = surfaces.front();
    EXPECT_NE(surface->settings, nullptr) << "the surface names its settings";
    EXPECT_TRUE(surface->built());
    EXPECT_GT(surface->polygonCount(), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    // The mesh is under the map's middle somewhere near the ground.
    eng::Vec3 onMesh;
    EXPECT_TRUE(eng::Navigation::SamplePosition(copy->transform().position(), 60, onMesh));
    // Zombies on the mesh can reach the goal from the start, and so the player.
    const eng::Transform* start = copy->transform().Find("Start");
    const eng::Transform* goal = copy->transform().Find("Goal");
    ASSERT_TRUE(start && goal);
    eng::NavMeshPath path;
    EXPECT_TRUE(eng::Navigation::CalculatePath(start->position(), goal->position(), path));
    EXPECT_EQ(path.status, eng::NavMeshPathStatus::PathComplete) << "no walk from the start to the goal";
  }
}

// A gap is ground left out, with a pit seen below it that nothing stands on.
// The character's body keeps its height, so only colliders stop it walking
// over the hole: the mesh must not reach into the gap, and a low ray across
// the gap must meet a rail wherever no bridge crosses.
TEST(MapNavMesh, GapsAreFencedAndOffTheMeshExceptOnBridges) {
  int gaps = 0;
  for (const std::string& name : ShippedMaps()) {
    eng::LogCapture log;
    eng::World world;
    eng::Resources& res = world.Service<eng::Resources>();
    res.SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources", ZS_GENERATED_DIR});
    res.LoadDataAsset("Data/Layers");
    eng::Entity* copy = eng::TemplateRef(name).Instantiate();
    ASSERT_NE(copy, nullptr) << name;
    world.Tick(1.0f / 60);
    const eng::Transform* ground = copy->transform().Find("Ground");
    ASSERT_NE(ground, nullptr) << name;
    const uint32_t groundMask = eng::Physics::GetMask({"Ground"});
    const uint32_t obstacleMask = eng::Physics::GetMask({"Obstacle"});
    for (int i = 0; i < ground->childCount(); ++i) {
      const eng::Transform* pit = ground->GetChild(i);
      if (pit->entity().GetComponent<eng::Collider>()) continue;  // a floor or a bridge
      ++gaps;
      const eng::Vec3 c = pit->position(), size = pit->lossyScale();
      const float z0 = c.z - size.z / 2, z1 = c.z + size.z / 2;
      for (float x = c.x - size.x / 2 + 0.25f; x < c.x + size.x / 2; x += 0.5f) {
        eng::RaycastHit hit;
        const bool bridged = eng::Physics::Raycast({x, 5, c.z}, {0, -1, 0}, hit, 10, groundMask);
        if (bridged) continue;
        SCOPED_TRACE(name + " " + pit->entity().name() + " at x " + std::to_string(x));
        for (float z = z0 + 0.25f; z < z1; z += 0.5f) {
          eng::Vec3 onMesh;
          EXPECT_FALSE(eng::Navigation::SamplePosition({x, 0, z}, 0.3f, onMesh)) << "mesh in the gap at z " << z;
        }
        // Each edge has its rail: rays from either side to the middle of the gap.
        const float reach = (z1 - z0) / 2 + 0.6f;
        EXPECT_TRUE(eng::Physics::Raycast({x, 0.3f, z0 - 0.6f}, {0, 0, 1}, hit, reach, obstacleMask))
            << "no rail on the near edge: the character walks into the gap";
        EXPECT_TRUE(eng::Physics::Raycast({x, 0.3f, z1 + 0.6f}, {0, 0, -1}, hit, reach, obstacleMask))
            << "no rail on the far edge: the character walks into the gap";
      }
      // A bridge over this gap has a rail (or a wall) along each side.
      for (int j = 0; j < ground->childCount(); ++j) {
        const eng::Transform* bridge = ground->GetChild(j);
        const eng::Vec3 b = bridge->position(), half = bridge->lossyScale() * 0.5f;
        if (!bridge->entity().GetComponent<eng::Collider>() || b.z <= z0 || b.z >= z1) continue;
        SCOPED_TRACE(name + " " + bridge->entity().name());
        eng::RaycastHit hit;
        for (float side : {-1.0f, 1.0f})
          EXPECT_TRUE(eng::Physics::Raycast({b.x, 0.3f, b.z}, {side, 0, 0}, hit, half.x + 0.6f, obstacleMask))
              << "the character steps off the bridge on its " << (side < 0 ? "left" : "right");
      }
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u) << name;
  }
  EXPECT_GT(gaps, 0) << "some map has a gap";
}

// A map is closed: from the start, a walk that only an obstacle stops never
// leaves the ground. The walkable area is flooded on a grid: a cell is
// reached when a low ray from a reached neighbour meets no obstacle, and
// every reached cell must have ground under it. The grid is finer than any
// opening the character fits through, and set off the round coordinates the
// maps are laid out on, so no ray runs exactly along a face or an edge.
TEST(MapNavMesh, EveryMapIsClosedAroundItsWalkableGround) {
  constexpr float kStep = 0.5f, kBody = 0.3f;
  for (const std::string& name : ShippedMaps()) {
    SCOPED_TRACE(name);
    eng::LogCapture log;
    eng::World world;
    eng::Resources& res = world.Service<eng::Resources>();
    res.SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources", ZS_GENERATED_DIR});
    res.LoadDataAsset("Data/Layers");
    eng::Entity* copy = eng::TemplateRef(name).Instantiate();
    ASSERT_NE(copy, nullptr);
    world.Tick(1.0f / 60);
    const eng::Transform* start = copy->transform().Find("Start");
    ASSERT_NE(start, nullptr);
    const uint32_t groundMask = eng::Physics::GetMask({"Ground"});
    const uint32_t obstacleMask = eng::Physics::GetMask({"Obstacle"});
    const eng::Vec3 origin = start->position() + eng::Vec3{0.13f, 0, 0.17f};
    // Cells within this many steps of the start; a closed map fits with room.
    constexpr int kReach = 200, kSide = 2 * kReach + 1;
    std::vector<char> seen(static_cast<size_t>(kSide) * kSide, 0);
    std::vector<std::pair<int, int>> open{{0, 0}};
    seen[static_cast<size_t>(kReach) * kSide + kReach] = 1;
    const auto at = [&](int i, int j) { return origin + eng::Vec3{i * kStep, 0, j * kStep}; };
    std::string escape;
    int cells = 0;
    while (!open.empty() && escape.empty()) {
      const auto [i, j] = open.back();
      open.pop_back();
      ++cells;
      const eng::Vec3 p = at(i, j);
      eng::RaycastHit hit;
      if (!eng::Physics::Raycast({p.x, 2, p.z}, {0, -1, 0}, hit, 4, groundMask)) {
        escape = "the walk leaves the ground at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
        break;
      }
      for (const auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int ni = i + di, nj = j + dj;
        if (std::abs(ni) > kReach || std::abs(nj) > kReach) {
          escape = "the walk goes on past " + std::to_string(kReach * kStep) + " units from the start";
          break;
        }
        char& mark = seen[static_cast<size_t>(nj + kReach) * kSide + (ni + kReach)];
        if (mark) continue;
        const eng::Vec3 from{p.x, kBody, p.z};
        if (eng::Physics::Raycast(from, eng::Vec3{float(di), 0, float(dj)}, hit, kStep, obstacleMask)) continue;
        mark = 1;
        open.emplace_back(ni, nj);
      }
    }
    EXPECT_TRUE(escape.empty()) << escape << ": the map needs a wall or a rail there";
    EXPECT_GT(cells, 100) << "the start is boxed in";
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
  }
}

}  // namespace
