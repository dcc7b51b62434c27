// The charged blast landing among a thousand zombies: the shipped
// character's mixed ability (damage, freeze and stun) fired at full size
// with the stage bench's zombies standing all round within its reach. Each
// iteration is one whole blast; the time counted is the dearest frame of
// it, the one in which the wave has grown to the full radius and every
// zombie is hit (the wave's last pass and the final one). `quiet_frame_ms`
// is a frame of the same scene without a blast, for comparison;
// `zombies_reached` counts those the blast put its states on.
//
// Target: the landing frame under 2 ms with 1,000 zombies reached.
//
// The zombies stand 0.7 units apart (their capsules do not touch, so the
// physics step stays still) on a disc of radius 13; the ability's unit
// (its reference's x scale) is widened so that its largest size reaches
// 13.5 units and covers them all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/core/world_api.h"
#include "engine/services/object_pool.h"
#include "game/abilities/hability_global.h"
#include "game/abilities/hability_manager.h"
#include "game/core/event_manager.h"
#include "game/core/game_global.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/progress/game_progress.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kSpacing = 0.7f;
constexpr float kDisc = 13;
constexpr int kMixedAbility = 5;

struct BlastScene {
  explicit BlastScene(int zombies) : world(3) {
    world.Service<eng::Resources>().SetRoots(
        {std::filesystem::path(ZS_ASSETS_DIR) / "Resources", ZS_GENERATED_DIR});
    world.Service<eng::Resources>().LoadDataAsset("Data/Layers");
    registry = &world.CreateEntity("EnemyManager").AddComponent<game::EnemyManager>();
    game::GameGlobal::Instance().gameProgress->myProgress.currentHability = kMixedAbility;
    game::GameGlobal::Instance().gameProgress->useSound = 0;
    eng::Entity* character =
        eng::Instantiate(eng::TemplateRef("Players/Character0"), {}, eng::Quat::identity());
    manager = character ? character->GetComponentInChildren<game::HabilityManager>(true) : nullptr;
    ability = manager ? dynamic_cast<game::HabilityGlobal*>(manager->Current()) : nullptr;
    if (!ability) return;
    ability->reference->SetLocalScale({2 * 13.5f / ability->MaxSize, 1, 1});
    // Hits that take no life: every zombie is hit in every pass, through the
    // whole damage path (life, size and colour), and none drops out dead.
    ability->damage = 0;
    const eng::TemplateRef zombie("BenchMaps/ZombieBody");
    const int side = static_cast<int>(2 * kDisc / kSpacing);
    for (int i = 0; i <= side && placed < zombies; ++i)
      for (int k = 0; k <= side && placed < zombies; ++k) {
        const eng::Vec3 at{-kDisc + kSpacing * static_cast<float>(i), 0,
                           -kDisc + kSpacing * static_cast<float>(k)};
        if (at.magnitude() > kDisc || at.magnitude() < 1) continue;
        eng::Entity* e = world.Service<eng::ObjectPool>().Spawn(zombie, at, eng::Quat::identity());
        if (!e) return;
        registry->AddEnemy(*e);
        zombiesData.push_back(e->GetComponent<game::EnemyData>());
        ++placed;
      }
    game::EventManager::instance().InvokeEvent("InitStage");
    for (int i = 0; i < 10; ++i) world.Tick(kFrame);
  }

  // Seconds of each frame of one full-size blast, until "ExplodeEnd".
  void Blast(std::vector<double>& frames) {
    frames.clear();
    game::EventManager::instance().InvokeEvent("ExplodeAlive");
    ended = false;
    for (int i = 0; i < 600 && !ended; ++i) {
      const auto start = std::chrono::steady_clock::now();
      world.Tick(kFrame);
      frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }

  int Reached() const {
    int n = 0;
    for (const game::EnemyData* d : zombiesData) n += d->data.freeze || d->data.stun;
    return n;
  }

  eng::World world;
  game::EnemyManager* registry = nullptr;
  game::HabilityManager* manager = nullptr;
  game::HabilityGlobal* ability = nullptr;
  std::vector<game::EnemyData*> zombiesData;
  int placed = 0;
  bool ended = false;
};

void BM_BlastLandingFrame(benchmark::State& state) {
  BlastScene scene(static_cast<int>(state.range(0)));
  if (!scene.ability || scene.placed < state.range(0)) {
    state.SkipWithError("the scene could not be built");
    return;
  }
  auto& bus = game::EventManager::instance();
  game::PlainListener onEnd;
  onEnd.target = &scene;
  onEnd.thunk = [](void* s) { static_cast<BlastScene*>(s)->ended = true; };
  bus.RegisterEvent("ExplodeEnd", onEnd);
  std::vector<double> frames;
  frames.reserve(600);
  double quiet = 0;
  int reached = 0;
  for (auto _ : state) {
    scene.Blast(frames);
    reached = std::max(reached, scene.Reached());
    state.SetIterationTime(*std::max_element(frames.begin(), frames.end()));
    // Let the states run out, so the next blast starts from a quiet scene.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 240; ++i) scene.world.Tick(kFrame);
    quiet = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 240;
  }
  bus.RemoveEvent("ExplodeEnd", onEnd);
  state.counters["zombies_reached"] = reached;
  state.counters["quiet_frame_ms"] = quiet * 1000;
}
BENCHMARK(BM_BlastLandingFrame)->Arg(1000)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
