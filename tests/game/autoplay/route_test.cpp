#include "game/autoplay/route.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/world_api.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace game {
namespace {

// A 20x20 floor with a wall across it from the left edge to x = 4: the way
// from south to north goes round the wall's right end.
TEST(AutoPlayerRoute, GoesRoundAWallOnTheMeshAndStraightOffIt) {
  eng::World w;
  eng::Physics::SetLayerName(11, "Ground");
  eng::Physics::SetLayerName(10, "Obstacle");
  w.BeginConstruction();
  eng::Entity& map = w.CreateEntity("Map");
  map.AddComponent<eng::NavMeshSurface>();
  eng::Entity& ground = w.CreateEntity("Ground", &map.transform());
  ground.SetLayer(11);
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<eng::BoxCollider>().size = {20, 1, 20};
  eng::Entity& wall = w.CreateEntity("Wall", &map.transform());
  wall.SetLayer(10);
  wall.transform().SetPosition({-3, 1, 0});
  wall.AddComponent<eng::BoxCollider>().size = {14, 2, 1};
  w.EndConstruction();
  w.Tick(1.0f / 60);

  eng::NavMeshPath route;
  const eng::Vec3 from{0, 0, -5}, to{0, 0, 5};
  ASSERT_TRUE(PlanRoute(from, to, route));
  ASSERT_GE(route.corners.size(), 3u);
  EXPECT_LT(eng::Distance(route.corners.back(), to), 0.2f);
  const bool round = std::any_of(route.corners.begin(), route.corners.end(),
                                 [](eng::Vec3 c) { return c.x > 4; });
  EXPECT_TRUE(round) << "the route does not go round the wall's end";

  // Off every mesh: the straight line, start to end.
  const eng::Vec3 far{100, 0, 100}, farther{100, 0, 110};
  EXPECT_FALSE(PlanRoute(far, farther, route));
  ASSERT_EQ(route.corners.size(), 2u);
  EXPECT_EQ(route.corners.front(), far);
  EXPECT_EQ(route.corners.back(), farther);

  // Walkable: not into the wall, anywhere in the open, and anywhere at all
  // off the mesh, where nothing is known.
  EXPECT_FALSE(Walkable({0, 0, -1}, {0, 0, 0.2f}));
  EXPECT_TRUE(Walkable({0, 0, -5}, {0, 0, -3.8f}));
  EXPECT_TRUE(Walkable(far, farther));
}

}  // namespace
}  // namespace game
