// One physics step of a crowded fight: N dynamic capsules dropped on a
// ground with 50 static blocks, stepped through the engine (World +
// PhysicsWorld: transform sync, the Bullet step, poses written back, contact
// notifications) and, beside it, the same scene stepped with Bullet alone.
// The engine may add at most 30% to Bullet's own cost. Then particles
// striking colliders.
//
// Each run of 100 steps (2 s) starts from the drop again, so the figures are
// of bodies falling, landing and toppling, not of a pile gone to sleep; the
// rebuild between runs is not timed.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/core/world_api.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kStepsPerRun = 100;
constexpr int kBlocks = 50;

// The scene, shared by both sides so they step exactly the same thing.
struct Layout {
  struct Placed {
    float x, y, z;
  };
  std::vector<Placed> capsules;
  std::vector<Placed> blocks;

  explicit Layout(int count) {
    const int side = 32;
    for (int i = 0; i < count; ++i) {
      const float x = static_cast<float>(i % side) * 1.5f - 24;
      const float z = static_cast<float>(i / side) * 1.5f - 24;
      capsules.push_back({x + 0.1f * static_cast<float>(i % 3), 1.5f + 0.6f * static_cast<float>(i % 5), z});
    }
    for (int i = 0; i < kBlocks; ++i)
      blocks.push_back({static_cast<float>(i % 7) * 6 - 18, 0.5f, static_cast<float>(i / 7) * 6 - 18});
  }
};

struct EngineScene {
  explicit EngineScene(const Layout& layout) : world(1) {
    eng::Entity& ground = world.CreateEntity("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<eng::BoxCollider>().size = {60, 1, 60};
    for (const auto& b : layout.blocks) {
      eng::Entity& e = world.CreateEntity("Block");
      e.transform().SetPosition({b.x, b.y, b.z});
      e.AddComponent<eng::BoxCollider>();
    }
    for (const auto& c : layout.capsules) {
      eng::Entity& e = world.CreateEntity("Zombie");
      e.transform().SetPosition({c.x, c.y, c.z});
      e.AddComponent<eng::Rigidbody>();
      e.AddComponent<eng::CapsuleCollider>();  // radius 0.5, 2 tall
    }
    physics = &eng::PhysicsWorld::Of(world);
  }
  void Step() {
    physics->Step(kStep);
    physics->NotifyContacts();
  }
  eng::World world;
  eng::PhysicsWorld* physics = nullptr;
};

struct RawScene {
  explicit RawScene(const Layout& layout)
      : dispatcher(&configuration),
        world(&dispatcher, &broadphase, &solver, &configuration),
        groundShape(btVector3(30, 0.5f, 30)),
        blockShape(btVector3(0.5f, 0.5f, 0.5f)),
        capsuleShape(0.5f, 1.0f) {
    world.setGravity(btVector3(0, -9.81f, 0));
    Add(groundShape, 0, btVector3(0, -0.5f, 0));
    for (const auto& b : layout.blocks) Add(blockShape, 0, btVector3(b.x, b.y, b.z));
    for (const auto& c : layout.capsules) Add(capsuleShape, 1, btVector3(c.x, c.y, c.z));
  }
  ~RawScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  void Add(btCollisionShape& shape, btScalar mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    // The engine's default angularDrag of 0.05 per second, as Bullet damping.
    info.m_angularDamping = mass > 0 ? 1 - std::pow(1 + 0.05f * kStep, -1 / kStep) : 0;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
  }
  void Step() { world.stepSimulation(kStep, 0, kStep); }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  btBoxShape groundShape, blockShape;
  btCapsuleShape capsuleShape;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

template <class Scene>
void StepRuns(benchmark::State& state) {
  const Layout layout(static_cast<int>(state.range(0)));
  auto scene = std::make_unique<Scene>(layout);
  int step = 0;
  long allocations = 0;
  for (auto _ : state) {
    if (step == kStepsPerRun) {
      state.PauseTiming();
      scene.reset();
      scene = std::make_unique<Scene>(layout);
      step = 0;
      state.ResumeTiming();
    }
    const long before = bench::AllocationCount();
    scene->Step();
    // The first steps of a run find new pairs; count what is left after.
    if (step >= 10) allocations += bench::AllocationCount() - before;
    ++step;
  }
  state.counters["allocs_per_step_settled"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_PhysicsStep(benchmark::State& state) { StepRuns<EngineScene>(state); }
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PhysicsStepRawBullet(benchmark::State& state) { StepRuns<RawScene>(state); }
BENCHMARK(BM_PhysicsStepRawBullet)->Arg(1000)->Unit(benchmark::kMillisecond);

// A particle stream with the collision module on: every live particle's move
// swept each frame against a row of enemy-layer boxes among 50 blocks of
// another layer, the struck reported to a listener. Frames, with the
// particles advancing, after warming up; allocations must stay at none.
struct Listener final : eng::Component {
  ENG_COMPONENT(Listener)

 public:
  int hits = 0;
  void OnParticleCollision(eng::Entity&) override { ++hits; }
};

void BM_ParticleCollisions(benchmark::State& state) {
  eng::World world(1);
  const Layout layout(0);
  for (const auto& b : layout.blocks) {
    eng::Entity& e = world.CreateEntity("Block");
    e.SetLayer(10);
    e.transform().SetPosition({b.x, b.y, b.z});
    e.AddComponent<eng::BoxCollider>();
  }
  for (int i = 0; i < 10; ++i) {
    eng::Entity& e = world.CreateEntity("Enemy");
    e.SetLayer(9);
    e.transform().SetPosition({static_cast<float>(i) - 5, 1, 8});
    e.AddComponent<eng::Rigidbody>().isKinematic = true;
    e.AddComponent<eng::CapsuleCollider>();
  }
  world.BeginConstruction();
  eng::Entity& gun = world.CreateEntity("Gun");
  gun.transform().SetPosition({0, 1, 0});
  auto& ps = gun.AddComponent<eng::ParticleSystem>();
  const float lifetime = 1.5f;
  const float rate = static_cast<float>(state.range(0)) / lifetime;
  ps.main.startLifetime = lifetime;
  ps.main.startSpeed = 6;
  ps.main.startSize = 0.2f;
  ps.main.maxParticles = static_cast<int32_t>(state.range(0)) * 2;
  ps.main.simulationSpace = eng::SimulationSpace::World;
  ps.shape.angle = 30;
  ps.shape.radius = 0.1f;
  ps.emission.rateOverTime = rate;
  ps.collision.enabled = true;
  ps.collision.collidesWith.value = 1u << 9;
  ps.collision.lifetimeLoss = 1;
  auto& listener = gun.AddComponent<Listener>();
  world.EndConstruction();
  for (int i = 0; i < 120; ++i) world.Tick(1.0f / 60);
  const long before = bench::AllocationCount();
  for (auto _ : state) world.Tick(1.0f / 60);
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
  state.counters["particles"] = ps.particleCount();
  benchmark::DoNotOptimize(listener.hits);
}
BENCHMARK(BM_ParticleCollisions)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
