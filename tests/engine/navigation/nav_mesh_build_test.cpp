// Building a map's nav mesh from its colliders, its cache, and paths on it.
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/debug_draw.h"
#include "tests/engine/navigation/navigation_fixture.h"

namespace eng::testing {
namespace {

TEST_F(NavigationTest, PathGoesRoundABlockAndItsTopIsNotWalkable) {
  Entity& map = Map();
  Ground(map);
  Block(map, {0, 0, 0}, {4, 2, 4});
  Frames(1);
  NavMeshSurface& surface = *map.GetComponent<NavMeshSurface>();
  ASSERT_TRUE(surface.built());
  EXPECT_GT(surface.polygonCount(), 0);

  NavMeshPath path;
  ASSERT_TRUE(Navigation::CalculatePath({0, 0, -6}, {0, 0, 6}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // The two ends and at least one bend between them.
  ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the block";
  EXPECT_NEAR(path.corners.front().z, -6, 0.2f);
  EXPECT_NEAR(path.corners.back().z, 6, 0.2f);
  // Every leg keeps out of the block (half size 2); the outline's
  // simplification may take a little of the agent's radius off.
  for (size_t i = 0; i + 1 < path.corners.size(); ++i) {
    const Vec3 a = path.corners[i], b = path.corners[i + 1];
    for (float t = 0; t <= 1; t += 0.05f) {
      const Vec3 p = a + (b - a) * t;
      EXPECT_FALSE(std::fabs(p.x) < 2.1f && std::fabs(p.z) < 2.1f)
          << "corner leg " << i << " enters the block";
    }
  }
  Vec3 onMesh;
  // The top is 2 above the ground and the search reaches 0.5, so a hit here could not come from
  // the ground below or beside the block.
  EXPECT_FALSE(Navigation::SamplePosition({0, 2, 0}, 0.5f, onMesh)) << "the block's top";
  // Starting 0.3 above the ground is within reach, and the result is brought down to the mesh.
  EXPECT_TRUE(Navigation::SamplePosition({5, 0.3f, 5}, 0.5f, onMesh));
  EXPECT_NEAR(onMesh.y, 0, 0.2f);
}

TEST_F(NavigationTest, PathStatusTellsIslandsAndPointsOffTheMesh) {
  Entity& map = Map();
  // This ground reaches x = 5 and the island starts at 17.
  Ground(map, {}, 5);
  Ground(map, {20, 0, 0}, 3, "Island");
  struct Case {
    const char* what;
    Vec3 from, to;
    bool found;
    NavMeshPathStatus status;
  } cases[] = {
      {"same ground", {-3, 0, -3}, {3, 0, 3}, true, NavMeshPathStatus::PathComplete},
      {"to the island", {0, 0, 0}, {20, 0, 0}, true, NavMeshPathStatus::PathPartial},
      {"goal in the void", {0, 0, 0}, {50, 0, 0}, false, NavMeshPathStatus::PathInvalid},
      {"start in the void", {0, 0, 50}, {0, 0, 0}, false, NavMeshPathStatus::PathInvalid},
  };
  // Shared by all rows on purpose: the failing rows follow ones that filled it, so leftover
  // corners would be noticed.
  NavMeshPath path;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Found is also true for a partial path; the status carries the difference.
    EXPECT_EQ(Navigation::CalculatePath(c.from, c.to, path), c.found);
    EXPECT_EQ(path.status, c.status);
    EXPECT_EQ(path.corners.empty(), !c.found);
  }
  // A partial path ends at the edge of the start's ground, towards the goal.
  Navigation::CalculatePath({0, 0, 0}, {20, 0, 0}, path);
  ASSERT_FALSE(path.corners.empty());
  // The mesh stops a little inside the ground's edge at 5, so the last corner is expected near
  // 4.6.
  EXPECT_NEAR(path.corners.back().x, 5 - 0.4f, 0.3f);
}

TEST_F(NavigationTest, OnlyStaticSolidCollidersOfTheMapCount) {
  Entity& map = Map();
  Ground(map);
  // A trigger block, a block with a body, a disabled block, and a block on
  // an unlisted layer leave the ground walkable under them.
  Block(map, {-6, 0, 0}, {2, 2, 2}).GetComponent<BoxCollider>()->isTrigger = true;
  // Kinematic or not, having a body is what takes this block out of the build.
  Block(map, {-2, 0, 0}, {2, 2, 2}).AddComponent<Rigidbody>().isKinematic = true;
  Block(map, {2, 0, 0}, {2, 2, 2}).GetComponent<BoxCollider>()->SetEnabled(false);
  Slab(map, "Decor", 0, {6, 1, 0}, {2, 2, 2});
  // Not part of the map at all.
  Entity& outside = world().CreateEntity("Outside");
  outside.SetLayer(kObstacle);
  outside.transform().SetPosition({0, 1, 6});
  outside.AddComponent<BoxCollider>().size = {2, 2, 2};
  Frames(1);
  Vec3 onMesh;
  // These are the centres of the four blocks. They are 2 wide, so with a reach of 0.3 a hit cannot
  // come from ground beside a carved hole.
  for (float x : {-6.0f, -2.0f, 2.0f, 6.0f}) {
    EXPECT_TRUE(Navigation::SamplePosition({x, 0, 0}, 0.3f, onMesh)) << x;
  }
  EXPECT_TRUE(Navigation::SamplePosition({0, 0, 6}, 0.3f, onMesh));
  // And a real obstacle does carve it.
  Restart();
  Entity& map2 = Map();
  Ground(map2);
  Block(map2, {0, 0, 0}, {2, 2, 2});
  Frames(1);
  // Even a reach of 0.5 stays inside the block's half size of 1.
  EXPECT_FALSE(Navigation::SamplePosition({0, 0, 0}, 0.5f, onMesh));
}

TEST_F(NavigationTest, RotatedBlocksSpheresAndCapsulesCarveTheirShape) {
  Entity& map = Map();
  Ground(map);
  Entity& turned = Block(map, {-5, 0, 0}, {6, 2, 1});
  // The block is 6 long in x and 1 in z. After the quarter turn it covers z from -3 to 3 and just
  // 0.5 either side of x = -5.
  turned.transform().SetRotation(Quat::Euler(0, 90, 0));
  Entity& ball = Slab(map, "Ball", kObstacle, {5, 1, 0}, {1, 1, 1});
  // The slab comes with a box. It is destroyed and flushed before the sphere is added, so that the
  // box cannot carve as well.
  world().Destroy(*ball.GetComponent<BoxCollider>());
  world().FlushDestroyed();
  ball.AddComponent<SphereCollider>().radius = 1.5f;
  Entity& pill = Slab(map, "Pill", kObstacle, {0, 1, 6}, {1, 1, 1});
  world().Destroy(*pill.GetComponent<BoxCollider>());
  world().FlushDestroyed();
  auto& capsule = pill.AddComponent<CapsuleCollider>();
  capsule.radius = 0.5f;
  capsule.height = 5;
  capsule.direction = 0;  // lying along x
  Frames(1);
  Vec3 onMesh;
  // The turned block runs along z now.
  EXPECT_FALSE(Navigation::SamplePosition({-5, 0, 2.5f}, 0.2f, onMesh));
  // This point lies within the block's length as it was before turning, so it is walkable only if
  // the rotation is used.
  EXPECT_TRUE(Navigation::SamplePosition({-7.5f, 0, 0}, 0.2f, onMesh));
  EXPECT_FALSE(Navigation::SamplePosition({5, 0, 0}, 0.2f, onMesh));
  // 2 along x is far beyond the radius of 0.5, so this is blocked only when the capsule's length
  // runs along x.
  EXPECT_FALSE(Navigation::SamplePosition({2, 0, 6}, 0.2f, onMesh));
  // A capsule lying along z would cover this point.
  EXPECT_TRUE(Navigation::SamplePosition({0, 0, 8}, 0.2f, onMesh));
}

TEST_F(NavigationTest, ASecondCopyOfTheSameMapReusesItsMesh) {
  Entity& first = Map("Map(Clone)");
  Ground(first);
  Block(first, {0, 0, 0}, {2, 2, 2});
  Frames(1);
  EXPECT_TRUE(first.GetComponent<NavMeshSurface>()->built());
  EXPECT_FALSE(first.GetComponent<NavMeshSurface>()->fromCache());
  world().Destroy(first);
  // Lets the first copy go away completely, so the mesh must come from the cache and not from a
  // living map.
  Frames(1);

  Entity& second = Map("Map(Clone)");
  Ground(second);
  Block(second, {0, 0, 0}, {2, 2, 2});
  Frames(1);
  NavMeshSurface& s = *second.GetComponent<NavMeshSurface>();
  EXPECT_TRUE(s.built());
  EXPECT_TRUE(s.fromCache());
  // Still the one build made for the first copy.
  EXPECT_EQ(nav().meshBuildCount(), 1);
  NavMeshPath path;
  // A cached mesh has to answer path queries, not merely report itself as built.
  EXPECT_TRUE(Navigation::CalculatePath({0, 0, -6}, {0, 0, 6}, path));

  // Another map is built afresh.
  Entity& other = Map("Other(Clone)");
  Ground(other, {40, 0, 0});
  Frames(1);
  EXPECT_FALSE(other.GetComponent<NavMeshSurface>()->fromCache());
  EXPECT_EQ(nav().meshBuildCount(), 2);
}

TEST_F(NavigationTest, AMapWithoutGroundLogsOneErrorAndItsAgentsStandStill) {
  LogCapture log;
  Entity& map = Map("Empty(Clone)");
  // An obstacle alone gives nothing to walk on, so the build fails.
  Block(map, {0, 0, 0}, {2, 2, 2});
  NavMeshAgent& agent = Agent({3, 0, 0});
  Frames(3);
  EXPECT_FALSE(map.GetComponent<NavMeshSurface>()->built());
  // Three frames and a waiting agent still give one error: a failed build is not reported again
  // each frame.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Empty(Clone)\""));
  EXPECT_FALSE(agent.isOnNavMesh());
  agent.SetVelocity({1, 0, 0});
  EXPECT_FALSE(agent.SetDestination({0, 0, 3}));
  NavMeshPath path;
  EXPECT_FALSE(agent.CalculatePath({0, 0, 3}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  Frames(10);
  EXPECT_EQ(agent.transform().position(), (Vec3{3, 0, 0}));
  // The velocity, destination and path requests above must fail quietly as well.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(NavigationTest, AnUnknownLayerNameIsAnErrorNamingTheMap) {
  LogCapture log;
  auto settings = std::make_shared<NavMeshSettings>();
  // No layer has this name. The build must give up with an error instead of ignoring the entry.
  settings->walkable = {"Floor"};
  Entity& map = Map("Odd(Clone)");
  map.GetComponent<NavMeshSurface>()->settings = settings;
  Ground(map);
  Frames(1);
  EXPECT_FALSE(map.GetComponent<NavMeshSurface>()->built());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Odd(Clone)\""));
  // The message names the layer too, so the wrong setting can be found from the log.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Floor\""));
}

TEST_F(NavigationTest, DebugDrawShowsThePolygonOutlinesOnlyWhenEnabled) {
  Entity& map = Map();
  Ground(map);
  DebugDraw& draw = DebugDraw::Of(world());
  Frames(1);
  // A frame has already run with the mesh in place, so the list is empty because drawing is off.
  EXPECT_TRUE(draw.lines().empty());
  draw.SetEnabled(true);
  Frames(1);
  // The mesh's own lines (the colliders are drawn too, in other colours)
  // lie on the ground, inside it.
  int meshLines = 0;
  for (const DebugLine& line : draw.lines()) {
    // Colour is the one thing that tells the mesh's lines from the colliders' here.
    if (!(line.color == Color{0.2f, 0.7f, 1.0f, 1})) continue;
    ++meshLines;
    // The ground reaches 10 either way from the origin.
    EXPECT_LE(std::fabs(line.a.x), 10.0f);
    EXPECT_NEAR(line.a.y, 0.05f, 0.2f);
  }
  // Even a single square polygon has four edges. This also catches the loop passing because no
  // line matched the colour.
  EXPECT_GE(meshLines, 4);
}

}  // namespace
}  // namespace eng::testing
