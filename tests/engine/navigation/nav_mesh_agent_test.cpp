// Agents in their map's crowd: set velocities, destinations, the stopped
// flag, radius, joining late, teleports and a crowd that is full.
#include <cmath>

#include "engine/core/log.h"
#include "tests/engine/navigation/navigation_fixture.h"

namespace eng::testing {
namespace {

// Adds a ready-made plain level to the navigation fixture. Tests that need walls, islands or a
// late map call Map and Ground themselves.
class NavMeshAgentTest : public NavigationTest {
 public:
  // A 20 x 20 ground with its mesh built.
  Entity& Level() {
    Entity& map = Map("Level(Clone)");
    Ground(map);
    Frames(1);
    return map;
  }
};

TEST_F(NavMeshAgentTest, ASetVelocityIsFollowedAtOnceAndSlidesAlongAWall) {
  Level();
  NavMeshAgent& free = Agent({-5, 0, -5}, "Free");
  free.acceleration = 0.01f;  // path following only: a set velocity ignores it
  free.SetVelocity({2, 0, 0});
  Frames(1);
  // The full speed shows in the very first frame; with an acceleration of 0.01 a ramp would leave
  // it almost at rest.
  EXPECT_NEAR(free.transform().position().x, -5 + 2 * kFrame, 1e-3f);
  EXPECT_NEAR(free.velocity().x, 2, 1e-3f);
  Frames(59);
  // Sixty frames in all make one second, and 2 units a second lead from -5 to -3.
  EXPECT_NEAR(free.transform().position().x, -3, 0.02f);
  EXPECT_NEAR(free.transform().position().y, 0, 0.03f) << "y follows the mesh, feet on the ground";
  // A broken velocity (a normalised zero somewhere) stops it, never poisons it.
  free.SetVelocity({NAN, 0, INFINITY});
  Frames(2);
  EXPECT_TRUE(std::isfinite(free.transform().position().x));
  EXPECT_TRUE(free.isOnNavMesh());

  // A wall along z at x = 3; heading into it at 45 degrees keeps the z part.
  Restart();
  Entity& walled = Map();
  Ground(walled);
  // The wall is 1 thick, so its near face is at x = 2.5, which the agent's centre must not reach.
  Block(walled, {3, 0, 0}, {1, 2, 20});
  Frames(1);
  NavMeshAgent& agent = Agent({1, 0, -4});
  for (int i = 0; i < 120; ++i) {
    // The velocity is given again each frame, so the agent keeps pressing into the wall after the
    // first contact.
    agent.SetVelocity({2, 0, 2});
    Frames(1);
  }
  const Vec3 p = agent.transform().position();
  EXPECT_LT(p.x, 2.5f);
  EXPECT_GT(p.x, 1.8f) << "it reached the wall";
  // Two seconds at a z speed of 2 would cover 4 units; up to 1 may be lost to the wall.
  EXPECT_GT(p.z, -4 + 3.0f) << "and slid along it";
}

TEST_F(NavMeshAgentTest, AStoppedAgentStandsWithZeroVelocityUntilReleased) {
  Level();
  NavMeshAgent& agent = Agent({0, 0, 0});
  agent.SetVelocity({0, 0, 3});
  Frames(5);
  agent.SetStopped(true);
  // Taken after stopping, so the checks below can ask for exact equality.
  const Vec3 at = agent.transform().position();
  for (int i = 0; i < 30; ++i) {
    // Requests keep arriving while it is stopped and must neither move it nor show up in
    // velocity().
    agent.SetVelocity({0, 0, 3});
    Frames(1);
  }
  EXPECT_TRUE(agent.isStopped());
  EXPECT_EQ(agent.transform().position(), at);
  EXPECT_EQ(agent.velocity(), Vec3{});
  // Others still bump into it rather than through it.
  NavMeshAgent& walker = Agent(at + Vec3{0, 0, -3}, "Walker");
  // 90 frames at speed 2 are 3 units, just enough to end on the stopped agent if nothing held the
  // walker back.
  for (int i = 0; i < 90; ++i) {
    walker.SetVelocity({0, 0, 2});
    Frames(1);
  }
  EXPECT_EQ(agent.transform().position(), at);
  EXPECT_GT((walker.transform().position() - at).magnitude(), 0.5f);

  agent.SetStopped(false);
  agent.SetVelocity({0, 0, 3});
  Frames(10);
  // Ten frames at speed 3 make 0.5 units; 0.3 leaves room for small losses.
  EXPECT_GT(agent.transform().position().z, at.z + 0.3f);
}

TEST_F(NavMeshAgentTest, NoMotionWhileTimeIsStopped) {
  Level();
  NavMeshAgent& agent = Agent({0, 0, 0});
  world().time().timeScale = 0;
  agent.SetVelocity({3, 0, 0});
  Frames(20);
  EXPECT_EQ(agent.transform().position().x, 0);
  world().time().timeScale = 1;
  // Set again after time resumes, so the check does not depend on a velocity surviving the pause.
  agent.SetVelocity({3, 0, 0});
  Frames(1);
  EXPECT_GT(agent.transform().position().x, 0);
}

TEST_F(NavMeshAgentTest, SetRadiusTakesEffectInTheCrowdAtOnce) {
  Level();
  NavMeshAgent& a = Agent({0, 0, 0}, "A");
  NavMeshAgent& b = Agent({1, 0, 0}, "B");
  // Two radii of 0.3 add up to 0.6, less than the gap of 1, so neither agent should push the
  // other.
  a.radius = b.radius = 0.3f;
  a.SetRadius(0.3f);
  b.SetRadius(0.3f);
  Frames(10);
  EXPECT_NEAR(b.transform().position().x - a.transform().position().x, 1, 1e-3f) << "apart already";
  // Now 1.5 + 0.3 = 1.8 exceeds the gap and they overlap. Neither has been given a velocity, so
  // any spreading comes from the crowd.
  a.SetRadius(1.5f);
  Frames(30);
  EXPECT_GT(b.transform().position().x - a.transform().position().x, 1.5f) << "pushed apart";
}

// A path found once holds while its goal stays on the same polygon and the
// agent on its corridor, which is how a chase avoids asking every frame.
TEST_F(NavMeshAgentTest, APathHoldsUntilItsGoalChangesPolygonOrTheAgentLeavesIt) {
  Entity& map = Map();
  Ground(map);
  Block(map, {0, 0, 0}, {4, 2, 4});
  Ground(map, {30, 0, 0}, 3, "Island");
  Frames(1);
  NavMeshAgent& agent = Agent({0, 0, -6});
  const Vec3 goal{0, 0, 6};
  NavMeshPath path;
  ASSERT_TRUE(agent.CalculatePath(goal, path));
  ASSERT_GE(path.corners.size(), 3u) << "round the block";
  ASSERT_EQ(path.cornerPolygons.size(), path.corners.size());
  EXPECT_EQ(agent.FindOnPath(path, goal), 0);
  EXPECT_EQ(agent.FindOnPath(path, goal + Vec3{0.01f, 0, 0}), 0) << "the goal's polygon is the same";
  EXPECT_EQ(agent.FindOnPath(path, {0, 0, -8}), -1) << "the goal went to another polygon";

  // Walking the way keeps it: the agent's place in the corridor only grows.
  int along = 0;
  for (int i = 0; i < 60; ++i) {
    const Vec3 to = path.corners[1] - agent.transform().position();
    agent.SetVelocity(Vec3{to.x, 0, to.z}.normalized() * 3);
    Frames(1);
    const int now = agent.FindOnPath(path, goal);
    ASSERT_GE(now, along) << "frame " << i;
    along = now;
  }
  ASSERT_TRUE(agent.Warp({30, 0, 0}));
  EXPECT_EQ(agent.FindOnPath(path, goal), -1) << "off its corridor";
  path.Clear();
  EXPECT_EQ(agent.FindOnPath(path, goal), -1) << "no path holds nothing";
}

TEST_F(NavMeshAgentTest, DestinationsAndPathsFromTheAgent) {
  Entity& map = Map();
  Ground(map);
  Block(map, {0, 0, 0}, {4, 2, 4});
  // The main ground ends at x = 10 and this one starts at 27, so no path can join them.
  Ground(map, {30, 0, 0}, 3, "Island");
  Frames(1);
  NavMeshAgent& agent = Agent({0, 0, -6});
  NavMeshPath path;
  ASSERT_TRUE(agent.CalculatePath({0, 0, 6}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_FALSE(agent.hasPath()) << "CalculatePath has no side effect";
  // A path that stops short of the goal still counts as found. The status tells it apart from a
  // complete one.
  ASSERT_TRUE(agent.CalculatePath({30, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  // No mesh lies near the goal, so the call fails and overwrites the status left by the previous
  // query.
  EXPECT_FALSE(agent.CalculatePath({0, 0, 40}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);

  ASSERT_TRUE(agent.SetDestination({0, 0, 6}));
  EXPECT_TRUE(agent.hasPath());
  // Eight seconds to walk round. Every frame is checked, since a look at the end alone would miss
  // a short cut through the block, whose half size is 2.
  for (int i = 0; i < 60 * 8; ++i) {
    Frames(1);
    const Vec3 p = agent.transform().position();
    ASSERT_FALSE(std::fabs(p.x) < 2 && std::fabs(p.z) < 2)
        << "walked into the block at frame " << i;
  }
  EXPECT_LT((agent.transform().position() - Vec3{0, 0, 6}).magnitude(), 0.5f);
  EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);

  agent.ResetPath();
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.SetDestination({0, 0, 40})) << "off the mesh";
}

TEST_F(NavMeshAgentTest, WarpsAndTransformMovesTeleportWithoutTravel) {
  Level();
  NavMeshAgent& agent = Agent({0, 0, 0});
  EXPECT_TRUE(agent.Warp({5, 0.5f, 5}));
  EXPECT_NEAR(agent.nextPosition().x, 5, 1e-3f);
  EXPECT_NEAR(agent.transform().position().y, 0, 0.2f) << "placed on the mesh";
  // x = 50 is far past the ground's edge at 10.
  EXPECT_FALSE(agent.Warp({50, 0, 0}));
  EXPECT_NEAR(agent.transform().position().x, 5, 1e-3f) << "a failed warp moves nothing";

  // Code moving the transform (a pool handing the entity out again).
  agent.transform().SetPosition({-5, 0, 3});
  // The next step must start from the transform's new place, not from where the crowd last had the
  // agent: -5 plus one frame at speed 1.
  agent.SetVelocity({1, 0, 0});
  Frames(1);
  EXPECT_NEAR(agent.transform().position().x, -5 + kFrame, 1e-3f);
  EXPECT_NEAR(agent.transform().position().z, 3, 1e-3f);
  EXPECT_TRUE(agent.isOnNavMesh());
  // Off the mesh it stops being on it, and stands.
  agent.transform().SetPosition({50, 0, 0});
  Frames(1);
  EXPECT_FALSE(agent.isOnNavMesh());
  agent.SetVelocity({1, 0, 0});
  Frames(5);
  // Exact, including the height: an agent off the mesh is neither driven nor pulled back to it.
  EXPECT_EQ(agent.transform().position(), (Vec3{50, 0, 0}));
}

TEST_F(NavMeshAgentTest, AgentsEnabledBeforeTheirMeshJoinWhenItIsBuilt) {
  NavMeshAgent& early = Agent({2, 0, 2});
  Frames(1);
  // There is no map yet, so there is no crowd to join, and enabling the agent must cope with that.
  EXPECT_FALSE(early.isOnNavMesh());
  // The map arrives; the agent joins at the first need, before the map's Start.
  Entity& map = Map();
  Ground(map);
  NavMeshAgent& later = Agent({-2, 0, -2}, "Later");
  // No frame has run since the ground was added, so this agent's own enabling has to trigger the
  // build. The early one is checked after the next frame.
  EXPECT_TRUE(later.isOnNavMesh()) << "its enabling built the mesh";
  Frames(1);
  EXPECT_TRUE(early.isOnNavMesh());
  early.SetVelocity({1, 0, 0});
  Frames(1);
  EXPECT_GT(early.transform().position().x, 2);

  // Disabled agents leave the crowd; the map going away drops the rest.
  later.SetEnabled(false);
  // The early agent is the one left.
  EXPECT_EQ(nav().crowdAgentCount(), 1);
  world().Destroy(map);
  Frames(1);
  // The agent outlives its map and merely stops being on a mesh.
  EXPECT_FALSE(early.isOnNavMesh());
  EXPECT_EQ(nav().crowdAgentCount(), 0);
}

TEST_F(NavMeshAgentTest, AMapRebuiltInPlaceHandsItsAgentsToTheNewCopy) {
  Entity& old = Level();
  // The next level's copy arrives in the frame the old one is destroyed.
  world().Destroy(old);
  Entity& fresh = Map("Level(Clone)");
  Ground(fresh);
  NavMeshAgent& agent = Agent({1, 0, 1});
  // No frame has run since Destroy, so the agent has to pick the new map over the one on its way
  // out, although both bear the same name.
  ASSERT_TRUE(agent.isOnNavMesh());
  agent.SetVelocity({1, 0, 0});
  Frames(1);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_GT(agent.transform().position().x, 1) << "it kept its velocity: it was in the new crowd";
}

TEST_F(NavMeshAgentTest, ManyAgentsMoveInOneUpdateAndAFullCrowdLogsOnce) {
  Level();
  std::vector<NavMeshAgent*> agents;
  // A grid of 20 columns by 15 rows: x runs from -9 to 8.1 and z from -9 to 5, all inside the
  // ground's edge at 10.
  for (int i = 0; i < 300; ++i)
    agents.push_back(
        &Agent({-9 + 0.9f * static_cast<float>(i % 20), 0, -9 + static_cast<float>(i / 20)}));
  EXPECT_EQ(nav().crowdAgentCount(), 300);
  for (NavMeshAgent* a : agents) a->SetVelocity({0, 0, 1});
  const float before = agents[0]->transform().position().z;
  Frames(1);
  for (NavMeshAgent* a : agents) ASSERT_TRUE(a->isOnNavMesh());
  EXPECT_GT(agents[0]->transform().position().z, before);

  Restart();
  // Created after the restart, so the counts below cover just the small map.
  LogCapture log;
  auto settings = std::make_shared<NavMeshSettings>();
  settings->maxAgents = 4;
  Entity& map = Map("Small(Clone)");
  // Replaced before the first frame, so that the limit is in place when the mesh and its crowd are
  // made.
  map.GetComponent<NavMeshSurface>()->settings = settings;
  Ground(map);
  Frames(1);
  std::vector<NavMeshAgent*> crowd;
  // Agents stand at x = -5, -3, -1, 1, 3 and 5. The first four fill the crowd and two are refused,
  // yet one error covers both.
  for (int i = 0; i < 6; ++i) crowd.push_back(&Agent({static_cast<float>(i) * 2 - 5, 0, 0}));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Small(Clone)\""));
  EXPECT_FALSE(crowd[5]->isOnNavMesh());
  crowd[5]->SetVelocity({0, 0, 1});
  Frames(5);
  EXPECT_EQ(crowd[5]->transform().position(), (Vec3{5, 0, 0}));
  // Room made: the one waiting joins.
  crowd[0]->SetEnabled(false);
  Frames(1);
  // Two were waiting for one free place, so the count is back at 4 and one still waits, without a
  // second error.
  EXPECT_EQ(nav().crowdAgentCount(), 4);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace eng::testing
