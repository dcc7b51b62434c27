#include <gtest/gtest.h>

#include <vector>

#include "engine/core/entity.h"
#include "engine/particles/particle_attractor.h"
#include "engine/particles/particle_system.h"
#include "tests/engine/particles/particle_fixture.h"

namespace eng::testing {
namespace {

class SpaceParam : public ParticleTest, public ::testing::WithParamInterface<SimulationSpace> {};

// A coin burst: the attractor on the root, the system on a turned, shifted
// child, the target somewhere else.
TEST_P(SpaceParam, AttractorBringsEveryParticleToTheTarget) {
  Entity& root = world.CreateEntity("Burst");
  ParticleSystem& ps = Make(
      "Coins",
      [](ParticleSystem& p) {
        Quiet(p);
        p.main.simulationSpace = GetParam();
        p.main.startLifetime = 10;
        p.main.startSpeed = 4;
        p.shape.shapeType = ShapeType::Sphere;
      },
      &root.transform());
  ps.transform().SetLocalPosition({1, 0, 0});
  ps.transform().SetLocalEulerAngles({0, 45, 0});
  Entity& counter = world.CreateEntity("Counter");
  counter.transform().SetPosition({10, 2, 0});

  auto& attractor = root.AddComponent<ParticleAttractor>();
  attractor.target = &counter.transform();
  attractor.killRadius = 0.05f;
  int signalled = 0;
  attractor.arrived.Connect([&](int n) { signalled += n; });

  ps.Emit(20);
  RunFor(3);
  EXPECT_EQ(attractor.arrivedTotal(), 20);
  EXPECT_EQ(signalled, 20);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());  // so a burst that has been collected ends
}

INSTANTIATE_TEST_SUITE_P(Spaces, SpaceParam,
                         ::testing::Values(SimulationSpace::Local, SimulationSpace::World));

TEST_F(ParticleTest, AttractorCoversSpeedTimesFrameOfTheWayEachFrame) {
  ParticleSystem& ps = Make("Fx", [](ParticleSystem& p) {
    Quiet(p);
    p.main.simulationSpace = SimulationSpace::World;
  });
  Entity& goal = world.CreateEntity("Goal");
  goal.transform().SetPosition({10, 0, 0});
  auto& attractor = ps.entity().AddComponent<ParticleAttractor>();
  attractor.speed = 6;

  ParticleSystem::Particle p;
  p.startLifetime = p.remainingLifetime = 5;
  p.velocity = {0, 0, 3};
  ps.SetParticles({p});

  // Without a target nothing is pulled.
  world.Tick(kFrame);
  std::vector<ParticleSystem::Particle> live;
  ps.GetParticles(live);
  EXPECT_NEAR(live[0].position.x, 0, 1e-6);

  attractor.target = &goal.transform();
  p.velocity = {};
  ps.SetParticles({p});
  world.Tick(kFrame);
  ps.GetParticles(live);
  EXPECT_NEAR(live[0].position.x, 1.0f, 1e-5);  // 6 × 1/60 of 10 units

  // Without a kill radius they gather at the target and stay alive.
  RunFor(2);
  ps.GetParticles(live);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_LT(Distance(live[0].position, Vec3{10, 0, 0}), 0.01f);
  EXPECT_EQ(attractor.arrivedTotal(), 0);
}

}  // namespace
}  // namespace eng::testing
