#include "bench/stage/game_stage.h"

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/stage/measured_span.h"
#include "engine/assets/template_ref.h"
#include "engine/core/log.h"
#include "engine/core/entity.h"
#include "engine/math/quaternion.h"
#include "engine/platform/input.h"
#include "engine/services/object_pool.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/levels/map_data.h"
#include "game/player/move360.h"
#include "game/player/player.h"
#include "game/progress/game_progress.h"
#include "tests/support/game_fixture.h"

namespace stage_bench {
namespace {

using Clock = std::chrono::steady_clock;
using testing_support::GameRun;

// The finger is held 100 pixels from where it went down, past full
// deflection, and turned so the character's heading follows the route.
constexpr float kFingerRadius = 100;
constexpr float kHalfPi = 1.5707963f;

eng::Vec3 ToVec(Float3 p) { return {p.x, p.y, p.z}; }

game::Player* ThePlayer() {
  return game::GameManager::instance ? game::GameManager::instance->player.get() : nullptr;
}

// The level's map copy replaced by the bench map, as the game manager builds
// a level: the old copy goes, the new one puts the character on its start.
bool SwapMap(GameRun& run, const std::string& map, std::string& error) {
  game::GameManager* manager = game::GameManager::instance;
  if (!manager) {
    error = "the game has no game manager";
    return false;
  }
  // The level's own zombies go back to the pool with their map, as a level
  // rebuild sends them: the bench counts and measures only its own horde.
  if (game::EnemyManager::instance) game::EnemyManager::instance->ClearEnemiesDead();
  if (eng::Entity* old = manager->lastLevel.get()) run.world().Destroy(*old);
  run.world().FlushDestroyed();
  eng::Entity* copy = eng::Instantiate(eng::TemplateRef(map));
  game::MapData* data = copy ? copy->GetComponent<game::MapData>() : nullptr;
  if (!data) {
    error = "the bench map " + map + " did not load as a map";
    return false;
  }
  manager->lastLevel = eng::Ref<eng::Entity>(copy);
  data->Reload();
  return true;
}

bool SpawnZombies(GameRun& run, const StageLayout& layout, const GameStageContent& content, std::string& error) {
  eng::ObjectPool& pool = run.world().Service<eng::ObjectPool>();
  const eng::TemplateRef agent(content.agentZombie), body(content.bodyZombie);
  for (size_t i = 0; i < layout.zombies.size(); ++i) {
    const Float3 at = layout.zombies[i];
    // Facing the character, as the spawners place them.
    const float yaw = std::atan2(layout.start.x - at.x, layout.start.z - at.z) * 57.29578f;
    eng::Entity* e = pool.Spawn(IsAgent(i) ? agent : body, ToVec(at), eng::Quat::AngleAxis(yaw, eng::Vec3::up()));
    if (!e) {
      error = "the zombie template " + (IsAgent(i) ? content.agentZombie : content.bodyZombie) + " did not spawn";
      return false;
    }
    game::EnemyManager::instance->AddEnemy(*e);
  }
  return true;
}

// Each preloaded copy of the fight's effects and projectiles taken out once:
// a copy's first use fills its own buffers, which the measured frames must
// not see.
void WarmPools(GameRun& run) {
  eng::ObjectPool& pool = run.world().Service<eng::ObjectPool>();
  std::vector<eng::Entity*> copies;
  for (const char* name : {"Enemies/HitEffect", "Weapons/RocketBlast", "Weapons/BlasterBolt", "Weapons/Rocket"}) {
    const eng::TemplateRef ref(name);
    for (int i = pool.CountInactive(ref); i > 0; --i)
      if (eng::Entity* e = pool.Spawn(ref, {0, -100, 0}, eng::Quat::identity())) copies.push_back(e);
  }
  run.world().Tick(kFrameSeconds);
  for (eng::Entity* e : copies) pool.Despawn(*e);
}

}  // namespace

bool RunGame(const StageOptions& options, const StageLayout& layout, const GameStageContent& content,
             Figures& figures, std::string& error) {
  // The game's own trace lines are dropped: the run's output is its one
  // line, and a printed line per frame would be measured with the frame.
  eng::Log::Sink previous = eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
  struct RestoreSink {
    eng::Log::Sink& previous;
    ~RestoreSink() { eng::Log::SetSink(std::move(previous)); }
  } restore{previous};
  GameRun run(std::nullopt, 1, options.seed);
  if (!run.started()) {
    error = "the game did not start: " + run.startError();
    return false;
  }
  if (!run.UntilLobby()) {
    error = "the lobby never came up";
    return false;
  }
  if (!SwapMap(run, content.map, error)) return false;
  run.Frames(3);  // the character is put on the start
  game::Player* player = ThePlayer();
  if (!player || !game::EnemyManager::instance || !player->movement) {
    error = "no character, or no enemy registry, on the bench map";
    return false;
  }
  player->movement->speed = kRouteSpeed / game::Move360::kSpeedFactor;
  // No zombie is ever in range, so no target is taken and nothing fires.
  if (options.unarmed) player->weaponRange = 0;
  game::GameGlobal::Instance().gameProgress->bullets = 1e9f;
  game::EventManager::instance().InvokeEvent(game::ev::kChangeWeapon, "0");
  if (!SpawnZombies(run, layout, content, error)) return false;
  WarmPools(run);

  // The press starts the stage; from the next frame on the finger is dragged.
  eng::World& world = run.world();
  const eng::Vec2 centre{GameRun::kWidth / 2.0f, GameRun::kHeight / 2.0f};
  eng::RawTouch finger{0, centre};
  world.input().AssignTouches({&finger, 1});
  world.Tick(kFrameSeconds);
  if (run.events().Count(game::ev::kInitStage) != 1) {
    error = "the press did not start the stage";
    return false;
  }
  run.StopRecording();
  // Zombies that reach the character stay on it: the run measures the fight,
  // not its end.
  if (game::Player* p = ThePlayer()) p->invencible = true;

  eng::StageTimers& timers = world.stageTimers();
  const float turnRate = kRouteSpeed / kRouteRadius;
  Clock::duration measured{};
  long allocationsBefore = 0;
  size_t killedBefore = 0;
  const int total = options.warmup + options.frames;
  for (int frame = 0; frame < total; ++frame) {
    if (frame == options.warmup) {
      timers.Reset();
      timers.SetEnabled(true);
      allocationsBefore = bench::AllocationCount();
      bench::ArmAllocationTrap(true);
      killedBefore = game::EnemyManager::instance->enemiesDead.size();
      ZS_MEASURED_BEGIN();
    }
    const float a = kHalfPi - turnRate * static_cast<float>(frame + 1) * kFrameSeconds;
    finger.position = centre + eng::Vec2{std::cos(a), std::sin(a)} * kFingerRadius;
    world.input().AssignTouches({&finger, 1});
    const auto began = Clock::now();
    world.Tick(kFrameSeconds);
    if (frame >= options.warmup) measured += Clock::now() - began;
  }
  ZS_MEASURED_END();
  bench::ArmAllocationTrap(false);
  timers.SetEnabled(false);
  const double frames = options.frames;
  figures = {};
  figures.zombies = static_cast<int>(layout.zombies.size());
  figures.frames = options.frames;
  figures.allocsPerFrame = static_cast<double>(bench::AllocationCount() - allocationsBefore) / frames;
  figures.msPerFrame = std::chrono::duration<double, std::milli>(measured).count() / frames;
  figures.physicsMs =
      (timers.Milliseconds(eng::FrameStage::PhysicsStep) + timers.Milliseconds(eng::FrameStage::Contacts)) / frames;
  figures.navigationMs = timers.Milliseconds(eng::FrameStage::Navigate) / frames;
  figures.gameMs = figures.msPerFrame - figures.physicsMs - figures.navigationMs;
  const eng::Vec3 at = ThePlayer()->playerRotation->position();
  double distances = 0;
  for (const auto& ref : game::EnemyManager::instance->enemies)
    if (const game::EnemyData* d = ref.get()) distances += (d->transform().position() - at).magnitude();
  figures.meanDistance = game::EnemyManager::instance->enemies.empty()
                             ? 0
                             : distances / static_cast<double>(game::EnemyManager::instance->enemies.size());
  figures.kills = static_cast<int>(game::EnemyManager::instance->enemiesDead.size() - killedBefore);
  const game::GameManager* manager = game::GameManager::instance;
  if (!manager || !manager->inStage || !ThePlayer() || ThePlayer()->life <= 0) {
    error = "the stage ended or the character died during the run";
    return false;
  }
  return true;
}

}  // namespace stage_bench
