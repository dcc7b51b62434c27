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
#include "engine/core/world_api.h"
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

// A map is closed when a walk from its start that only obstacles stop never
// leaves the ground. The walkable area is flooded on a grid: a cell is open
// when a small ball at body height there touches no obstacle, open cells next
// to each other join, and every open cell reached must stand on ground. The
// ball is wider than the gap between two cells, so no wall or rail is stepped
// over, and ball and gap together are narrower than the character, so any
// opening it fits through is found. The grid is set off the round
// coordinates the maps are laid out on. (Balls, not rays: a short ray that
// starts near the face of a long wall can miss it.) Returns where the walk
// gets out, or "" for a closed map; `cells` counts the open cells reached.
std::string FindEscape(eng::Vec3 start, int& cells) {
  constexpr float kStep = 0.25f, kBall = 0.2f, kBody = 0.3f;
  constexpr int kReach = 600, kSide = 2 * kReach + 1;  // cells from the start
  const uint32_t groundMask = eng::Physics::GetMask({"Ground"});
  const uint32_t obstacleMask = eng::Physics::GetMask({"Obstacle"});
  const eng::Vec3 origin = start + eng::Vec3{0.13f, 0, 0.07f};
  std::vector<eng::Collider*> touching;
  std::vector<char> seen(static_cast<size_t>(kSide) * kSide, 0);
  const auto mark = [&](int i, int j) -> char& {
    return seen[static_cast<size_t>(j + kReach) * kSide + static_cast<size_t>(i + kReach)];
  };
  std::vector<std::pair<int, int>> open{{0, 0}};
  mark(0, 0) = 1;
  cells = 0;
  while (!open.empty()) {
    const auto [i, j] = open.back();
    open.pop_back();
    const eng::Vec3 p = origin + eng::Vec3{i * kStep, 0, j * kStep};
    if (eng::Physics::OverlapSphere({p.x, kBody, p.z}, kBall, touching, obstacleMask) > 0) continue;
    ++cells;
    if (eng::Physics::OverlapSphere({p.x, -0.1f, p.z}, 0.05f, touching, groundMask) == 0)
      return "the walk leaves the ground at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
    for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int ni = i + di, nj = j + dj;
      if (std::abs(ni) > kReach || std::abs(nj) > kReach)
        return "the walk goes on past " + std::to_string(kReach * kStep) + " units from the start";
      if (mark(ni, nj)) continue;
      mark(ni, nj) = 1;
      open.emplace_back(ni, nj);
    }
  }
  return "";
}

TEST(MapNavMesh, EveryMapIsClosedAroundItsWalkableGround) {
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
    int cells = 0;
    const std::string escape = FindEscape(start->position(), cells);
    EXPECT_EQ(escape, "") << "the map needs a wall or a rail there";
    EXPECT_GT(cells, 100) << "the start is boxed in";
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
  }
}

// The check itself: a 10 by 10 floor, walls round it, the start in the
// middle; an end left open, or a doorway the character's body (0.35 in
// radius) fits through, lets the walk out; a slit it does not fit through
// does not.
TEST(MapNavMesh, TheClosedMapCheckFindsEveryWayOut) {
  struct Case {
    const char* what;
    bool farWall;     // the wall at the far end stands
    float doorway;    // width of a doorway in the left wall (0: none)
    bool escapes;
  };
  const Case cases[] = {
      {"closed", true, 0, false},
      {"the far end open", false, 0, true},
      {"a doorway of 0.8", true, 0.8f, true},
      {"a slit of 0.3", true, 0.3f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::World world;
    eng::Resources& res = world.Service<eng::Resources>();
    res.SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources", ZS_GENERATED_DIR});
    res.LoadDataAsset("Data/Layers");
    world.BeginConstruction();
    const auto box = [&](const char* layer, eng::Vec3 at, eng::Vec3 size) {
      eng::Entity& e = world.CreateEntity(layer);
      e.SetLayer(eng::Physics::NameToLayer(layer));
      e.transform().SetPosition(at);
      e.AddComponent<eng::BoxCollider>().size = size;
    };
    box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    box("Obstacle", {5.5f, 1, 0}, {1, 2, 12});
    box("Obstacle", {0, 1, -5.5f}, {10, 2, 1});
    if (c.farWall) box("Obstacle", {0, 1, 5.5f}, {10, 2, 1});
    // The left wall, in two pieces round the doorway at z = 1.
    const float d = c.doorway / 2;
    box("Obstacle", {-5.5f, 1, (-6 + 1 - d) / 2}, {1, 2, 1 - d + 6});
    box("Obstacle", {-5.5f, 1, (1 + d + 6) / 2}, {1, 2, 6 - 1 - d});
    world.EndConstruction();
    world.Tick(1.0f / 60);
    int cells = 0;
    EXPECT_EQ(FindEscape({0, 0, 0}, cells) != "", c.escapes);
    if (!c.escapes) {
      EXPECT_GT(cells, 1000) << "the walk fills the room";
    }
  }
}

}  // namespace
