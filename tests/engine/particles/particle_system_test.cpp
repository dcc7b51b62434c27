/*
 * Checks a particle system's emission, play state, particle buffers, simulation spaces and render
 * batches by stepping a World and reading the results back. The fixture's Make configures a system
 * before it wakes, so play-on-awake already sees the final settings; RunFor or Tick then moves
 * time on, and counts, flags or batches are compared with values worked out from rate, duration
 * and lifetime. Births happen during a tick, so a system that has just started playing holds no
 * particles until the next frame. Most expectations depend on lifetimes chosen to be clearly
 * longer or shorter than the time run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/entity.h"
#include "engine/particles/particle_batches.h"
#include "engine/particles/particle_system.h"
#include "tests/engine/particles/particle_fixture.h"

namespace eng::testing {
namespace {

TEST_F(ParticleTest, BurstGivesItsCountAndLivesForItsLifetime) {
  ParticleSystem& ps = Make("Fireworks", [](ParticleSystem& p) { OneBurst(p, 25, 1.2f); });
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 0);  // particles come with the frame, not with Play

  world.Tick(kFrame);
  EXPECT_EQ(ps.particleCount(), 25);

  // 65 more frames bring the clock to 1.1 s: past the one-second cycle but short of the 1.2 s
  // lifetime, so emission has ended while the system still counts as playing.
  RunFor(1.1f - kFrame);
  EXPECT_FALSE(ps.isEmitting());  // the one-second cycle is over
  EXPECT_TRUE(ps.IsAlive());
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 25);

  // At 1.3 s the last particle has died, and a system with nothing left to emit or fly goes to
  // stopped without a call to Stop.
  RunFor(0.2f);
  EXPECT_FALSE(ps.IsAlive());
  EXPECT_TRUE(ps.isStopped());
  EXPECT_EQ(ps.particleCount(), 0);
}

struct BurstCase {
  const char* name;
  bool looping;
  float duration;
  // Seconds from the start of a cycle, not from the start of play, so a looping system meets it
  // again in each cycle.
  float burstTime;
  float runFor;
  // Five for each time the burst fires, since no particle dies during the run.
  int expected;
};

class BurstTiming : public ParticleTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstTiming, FiresOncePerCycleItFallsIn) {
  const BurstCase c = GetParam();
  ParticleSystem& ps = Make("Fx", [&](ParticleSystem& p) {
    p.main.looping = c.looping;
    p.main.duration = c.duration;
    // Outlasts the longest run of 2.5 s, so the live count equals the total ever emitted.
    p.main.startLifetime = 10;
    p.emission.rateOverTime = 0;
    p.emission.bursts = {{c.burstTime, 5}};
  });
  RunFor(c.runFor);
  EXPECT_EQ(ps.particleCount(), c.expected);
}

// Looped cycles of 0.5 s start at 0, 0.5 and 1.0 within 1.1 s, so a burst at time 0 fires three
// times for 15. A burst at 0.5 falls on the cycle ends at 0.5 and 1.0 and fires twice for 10. A
// time equal to the duration still counts; 1.5 in a one-second cycle does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, BurstTiming,
    ::testing::Values(BurstCase{"OnceWithoutLooping", false, 1, 0, 2.5f, 5},
                      BurstCase{"EveryCycleWhenLooping", true, 0.5f, 0, 1.1f, 15},
                      BurstCase{"AtTheVeryEndOfTheCycle", false, 1, 1, 2.5f, 5},
                      BurstCase{"AtTheEndOfEachLoopedCycle", true, 0.5f, 0.5f, 1.1f, 10},
                      BurstCase{"NeverAfterTheDuration", false, 1, 1.5f, 2.5f, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ParticleTest, RateStreamsEvenlyUpToMaxParticles) {
  ParticleSystem& stream = Make("Stream", [](ParticleSystem& p) {
    p.main.startLifetime = 10;
    p.emission.rateOverTime = 30;
  });
  ParticleSystem& capped = Make("Capped", [](ParticleSystem& p) {
    p.main.startLifetime = 10;
    p.main.maxParticles = 12;
    p.emission.rateOverTime = 30;
  });
  RunFor(1);
  // Half a particle is owed per frame, so rounding may leave the total one off from 30.
  EXPECT_NEAR(stream.particleCount(), 30, 1);
  EXPECT_EQ(capped.particleCount(), 12);

  // Births inside one frame are spread over it rather than stacked.
  std::vector<ParticleSystem::Particle> live;
  // At 30 per second this long frame owes about three particles, born some 0.033 s apart. New ones
  // sit at the end of the list and share one start lifetime, so the gap in remaining lifetime is
  // the gap in birth time; stacked births would give 0.
  world.Tick(0.1f);
  stream.GetParticles(live);
  const auto& a = live[live.size() - 1];
  const auto& b = live[live.size() - 2];
  EXPECT_GT(a.remainingLifetime - b.remainingLifetime, 0.02f);

  // Switching emission off halts new particles but the system plays on.
  stream.emission.enabled = false;
  // The lifetime of 10 s rules out deaths here, so an unchanged count means no births. isEmitting
  // reports the play state and stays true while the module is off.
  const int before = stream.particleCount();
  RunFor(0.5f);
  EXPECT_EQ(stream.particleCount(), before);
  EXPECT_TRUE(stream.isEmitting());
  EXPECT_TRUE(stream.isPlaying());
}

TEST_F(ParticleTest, HugeRatesAndBurstsFromContentStopAtMaxParticles) {
  // Owed counts beyond int once overflowed, and a two-billion burst spun on
  // long after the system was full.
  ParticleSystem& ps = Make("Flood", [](ParticleSystem& p) {
    p.main.startLifetime = 10;
    p.main.maxParticles = 12;
    // One frame at this rate owes about 5e36 particles, far outside int, so the amount has to be
    // limited before it becomes a count.
    p.emission.rateOverTime = 3e38f;
    p.emission.bursts = {{0, 2147483647}};
  });
  world.Tick(kFrame);
  EXPECT_EQ(ps.particleCount(), 12);
  // Makes room again so that Emit, which bypasses the emission module, is seen to meet the same
  // cap.
  ps.Clear(false);
  ps.Emit(2147483647);
  EXPECT_EQ(ps.particleCount(), 12);
}

TEST_F(ParticleTest, StopLetsLiveParticlesDieAndPlayResumes) {
  ParticleSystem& ps = Make("Gun", [](ParticleSystem& p) {
    p.main.startLifetime = 0.5f;
    p.emission.rateOverTime = 40;
  });
  RunFor(1);
  const int flying = ps.particleCount();
  ASSERT_GT(flying, 0);

  // Stop ends births only. The particles in flight stay, and the system remains playing until the
  // last of them dies, at most 0.5 s later.
  ps.Stop();
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_TRUE(ps.IsAlive());
  EXPECT_EQ(ps.particleCount(), flying);
  RunFor(0.6f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());
  EXPECT_FALSE(ps.IsAlive());

  ps.Play();
  EXPECT_TRUE(ps.isEmitting());
  RunFor(0.25f);
  EXPECT_GT(ps.particleCount(), 0);

  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isEmitting());  // clearing keeps a playing system playing
}

TEST_F(ParticleTest, ControlAndAliveTestReachChildren) {
  ParticleSystem& root = Make("Effect", [](ParticleSystem& p) {
    p.main.looping = false;
    p.main.duration = 0.1f;
    p.emission.rateOverTime = 0;
  });
  ParticleSystem& child = Make(
      "Sparks",
      [](ParticleSystem& p) {
        p.main.startLifetime = 1;
        p.emission.rateOverTime = 20;
      },
      &root.transform());
  // The root's 0.1 s cycle is long over and it never had particles, so only the child can make the
  // tree count as alive.
  RunFor(0.5f);
  EXPECT_FALSE(root.IsAlive(false));
  EXPECT_TRUE(root.IsAlive(true));

  root.Stop(true);
  EXPECT_FALSE(child.isEmitting());
  EXPECT_TRUE(root.IsAlive(true));  // the child's particles still fly
  // Longer than the child's one-second lifetime, so whatever was born just before Stop is gone
  // too.
  RunFor(1.1f);
  EXPECT_FALSE(root.IsAlive(true));

  root.Play(true);
  EXPECT_TRUE(child.isEmitting());
  RunFor(0.2f);
  // Stop has to go with Clear here: clearing alone leaves the child playing, and it would still be
  // alive.
  root.Stop(true);
  root.Clear(true);
  EXPECT_EQ(child.particleCount(), 0);
  EXPECT_FALSE(root.IsAlive(true));

  // A system switched off cannot end, so it does not keep its parent alive.
  child.entity().SetActive(false);
  // Play still marks the inactive child as emitting, which shows that the root's alive test looks
  // at more than that flag.
  child.Play(false);
  EXPECT_TRUE(child.isEmitting());
  EXPECT_FALSE(root.IsAlive(true));
}

TEST_F(ParticleTest, LiveParticlesRoundTrip) {
  ParticleSystem& ps = Make("Coins", [](ParticleSystem& p) {
    Quiet(p);
    p.main.maxParticles = 8;
    p.main.startLifetime = 2;
    p.main.startSize = {0.2f, 0.6f};
  });
  ps.Emit(6);
  EXPECT_TRUE(ps.isPlaying());
  std::vector<ParticleSystem::Particle> buffer;
  ASSERT_EQ(ps.GetParticles(buffer), 6);

  // Dropped by SetParticles, so every later particle moves down one place: buffer[1] comes back as
  // back[0].
  buffer[0].remainingLifetime = 0;  // removed at once
  buffer[1].position = {1, 2, 3};
  buffer[1].velocity = {0, 0, 0};
  buffer[2].color = Color::red();
  ps.SetParticles(buffer);
  std::vector<ParticleSystem::Particle> back;
  ASSERT_EQ(ps.GetParticles(back), 5);
  EXPECT_EQ(back[0].position, (Vec3{1, 2, 3}));
  EXPECT_EQ(back[1].color, Color::red());
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_FLOAT_EQ(back[i].size, buffer[i + 1].size);
    EXPECT_FLOAT_EQ(back[i].startLifetime, 2);
  }

  // A count limits what is taken, and maxParticles caps it.
  ps.SetParticles(buffer, 3);
  // The first three are taken, but buffer[0] has no lifetime left, which leaves two.
  EXPECT_EQ(ps.particleCount(), 2);
  std::vector<ParticleSystem::Particle> many(20, back[0]);
  ps.SetParticles(many);
  EXPECT_EQ(ps.particleCount(), 8);

  // Particles handed to a stopped system fly and die like emitted ones.
  ps.Clear();
  EXPECT_TRUE(ps.isStopped());
  ParticleSystem::Particle p;
  p.velocity = {6, 0, 0};
  // Both are set: the remaining time decides when it dies, the start value is what its age is
  // measured against.
  p.startLifetime = p.remainingLifetime = 0.5f;
  ps.SetParticles({p});
  // 6 units/s for 0.25 s gives x = 1.5; the next tick reaches 0.55 s, past the 0.5 s lifetime, and
  // the system stops again.
  world.Tick(0.25f);
  ASSERT_EQ(ps.GetParticles(back), 1);
  EXPECT_NEAR(back[0].position.x, 1.5f, 1e-5);
  world.Tick(0.3f);
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleTest, PausedTimeFreezesParticles) {
  ParticleSystem& ps = Make("Fx", [](ParticleSystem& p) { p.main.startLifetime = 1; });
  RunFor(0.5f);
  std::vector<ParticleSystem::Particle> before, after;
  ps.GetParticles(before);
  // The frames still run but pass no scaled time, so positions and lifetimes must match exactly,
  // not nearly. Two seconds of real play would have outlived each particle seen before.
  world.time().timeScale = 0;
  RunFor(2);
  ps.GetParticles(after);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].position, before[i].position);
    EXPECT_EQ(after[i].remainingLifetime, before[i].remainingLifetime);
  }
}

TEST_F(ParticleTest, SwitchingOffClearsAndPlayOnAwakeStartsAgain) {
  ParticleSystem& ps = Make("Pooled", [](ParticleSystem& p) { OneBurst(p, 10, 5); });
  RunFor(0.5f);
  ASSERT_EQ(ps.particleCount(), 10);
  // With a lifetime of 5 s the particles cannot have died by themselves; switching off removes
  // them and resets the play state.
  ps.entity().SetActive(false);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());
  RunFor(0.5f);
  ps.entity().SetActive(true);
  EXPECT_TRUE(ps.isEmitting());
  // Waking began a new cycle at time 0, so the burst fires a second time.
  world.Tick(kFrame);
  EXPECT_EQ(ps.particleCount(), 10);
}

struct SpaceCase {
  const char* name;
  SimulationSpace space;
  float expectedX;  // world x of a particle after its emitter moved from 0 to 5
};

class SimulationSpaces : public ParticleTest, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(SimulationSpaces, DecideWhetherParticlesFollowTheEmitter) {
  ParticleSystem& ps = Make("Fx", [](ParticleSystem& p) {
    Quiet(p);
    // GetParam is static, so the lambda needs no capture to call it.
    p.main.simulationSpace = GetParam().space;
    // With no speed and no shape the particles are born at the emitter's origin, leaving only the
    // space and gravity to move them.
    p.main.startSpeed = 0;
    p.main.gravityModifier = 1;
    p.shape.enabled = false;
  });
  ps.transform().SetLocalEulerAngles({0, 90, 0});
  ps.Emit(3);
  ps.transform().SetPosition({5, 0, 0});
  // One step of 0.25 s updates velocity before position, so y ends at -9.81 * 0.25 * 0.25 = -0.613
  // rather than the -0.307 of exact free fall.
  world.Tick(0.25f);

  std::vector<ParticleBatch> batches;
  // Batches hold world positions, so Local particles, too, come out where the moved emitter puts
  // them.
  CollectParticleBatches(world, batches);
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].particles.size(), 3u);
  for (const Particle& q : batches[0].particles) {
    EXPECT_NEAR(q.position.x, GetParam().expectedX, 1e-4);
    // Gravity pulls down in the world whatever the emitter's rotation.
    EXPECT_NEAR(q.position.y, -9.81f * 0.25f * 0.25f, 1e-4);
    EXPECT_NEAR(q.position.z, 0, 1e-4);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SimulationSpaces,
                         ::testing::Values(SpaceCase{"Local", SimulationSpace::Local, 5},
                                           SpaceCase{"World", SimulationSpace::World, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ParticleTest, BatchesCarrySizeAndColourOverLifetimeOfEnabledSystems) {
  auto material = std::make_shared<Material>("Spark", ShaderKind::Particle);
  ParticleSystem& ps = Make("Fx", [&](ParticleSystem& p) {
    Quiet(p);
    p.main.startLifetime = 1;
    p.main.startSize = 2;
    p.main.startColor = Color(1, 0.5f, 0, 1);
    p.sizeOverLifetime.enabled = true;
    // Falls from 1 to 0 over the life; at a quarter it is 0.75, and the start size of 2 becomes
    // 1.5.
    p.sizeOverLifetime.size = AnimationCurve::Linear(0, 1, 1, 0);
    p.colorOverLifetime.enabled = true;
    // Alpha keys are value, then time: 1 at birth, 0 at death, so 0.75 after a quarter. Without
    // colour keys the start colour's green of 0.5 comes through unchanged.
    p.colorOverLifetime.color.SetKeys({}, {{1, 0}, {0, 1}});
    p.material = material;
  });
  // Neither a system without particles nor a disabled one may add a batch.
  Make("Empty", Quiet);
  ParticleSystem& off = Make("Off", Quiet);
  off.Emit(4);
  off.SetEnabled(false);

  ps.Emit(2);
  world.Tick(0.25f);
  std::vector<ParticleBatch> batches;
  CollectParticleBatches(world, batches);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].material, material.get());
  for (const Particle& q : batches[0].particles) {
    EXPECT_NEAR(q.size, 1.5f, 1e-4);  // a quarter into its life
    EXPECT_NEAR(q.color.g, 0.5f, 1e-4);
    EXPECT_NEAR(q.color.a, 0.75f, 1e-4);
  }

  ps.Clear();
  // The vector still holds the earlier batch; the call must replace its contents, not append.
  CollectParticleBatches(world, batches);
  EXPECT_TRUE(batches.empty());
}

// Positions of a busy effect after a second of play in a fresh World.
std::vector<Vec3> RunEffect(uint64_t seed) {
  World world(seed);
  world.BeginConstruction();
  auto& ps = world.CreateEntity("Fx").AddComponent<ParticleSystem>();
  // The ranges and the sphere shape make each particle depend on random draws, so a different seed
  // has something to change.
  ps.main.startLifetime = {0.5f, 2};
  ps.main.startSpeed = {1, 4};
  ps.main.gravityModifier = 0.3f;
  ps.shape.shapeType = ShapeType::Sphere;
  ps.emission.rateOverTime = 50;
  ps.emission.bursts = {{0.2f, 10}};
  world.EndConstruction();
  for (int i = 0; i < 60; ++i) world.Tick(kFrame);
  std::vector<ParticleSystem::Particle> live;
  ps.GetParticles(live);
  std::vector<Vec3> positions;
  for (const auto& p : live) positions.push_back(p.position);
  return positions;
}

TEST(ParticleDeterminism, SameSeedGivesSamePositions) {
  const std::vector<Vec3> first = RunEffect(9);
  // Two empty lists would compare equal and prove nothing.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(RunEffect(9), first);
  EXPECT_NE(RunEffect(10), first);
}

}  // namespace
}  // namespace eng::testing
