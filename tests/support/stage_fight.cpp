#include "tests/support/stage_fight.h"

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/services/object_pool.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_manager.h"
#include "game/player/player.h"
#include "game/progress/game_progress.h"

namespace testing_support {
namespace {

// The rectangle of zombies: columns one unit apart across level 1's floor,
// rows from 7 units ahead of the start onwards, the far rows out of range.
constexpr int kColumns = 15;
constexpr float kFirstColumnX = -7;
constexpr float kSpacing = 1;
constexpr float kRowsFromStart = 7;

// The finger circles its press point 100 pixels out, past full deflection, at
// 3 radians a second: the character walks a circle of 1.5 units.
constexpr float kFingerRadius = 100;
constexpr float kFingerTurnRate = 3;

}  // namespace

StageFight::StageFight(int zombies, int weapon, uint64_t seed) : run_(std::nullopt, 1, seed) {
  if (!run_.started()) {
    error_ = "the game did not start: " + run_.startError();
    return;
  }
  if (!run_.UntilLobby()) {
    error_ = "the lobby never came up";
    return;
  }
  game::GameProgress& progress = *game::GameGlobal::Instance().gameProgress;
  progress.bullets = 1e9f;
  game::EventManager::instance().InvokeEvent(game::ev::kChangeWeapon, std::to_string(weapon));
  PlaceZombies(zombies);
  WarmPools();
  // The press starts the stage; from the next frame on the finger is dragged.
  fingerCentre_ = {GameRun::kWidth / 2.0f, GameRun::kHeight / 2.0f};
  finger_ = {0, fingerCentre_};
  run_.world().input().AssignTouches({&finger_, 1});
  run_.Frames(1);
  if (run_.events().Count(game::ev::kInitStage) != 1) {
    error_ = "the press did not start the stage";
    return;
  }
  run_.StopRecording();
  previousSink_ = eng::Log::SetSink([this](eng::LogLevel, std::string_view) { ++logLines_; });
  found_.reserve(1024);
}

StageFight::~StageFight() {
  if (ready()) eng::Log::SetSink(std::move(previousSink_));
}

void StageFight::PlaceZombies(int count) {
  eng::ObjectPool& pool = run_.world().Service<eng::ObjectPool>();
  game::Player* player = game::GameManager::instance ? game::GameManager::instance->player.get() : nullptr;
  if (!player || !game::EnemyManager::instance) {
    error_ = "no character or no enemy registry in the lobby";
    return;
  }
  // Only the standing rectangle: the map's own zombies chase, and bodies
  // meeting new neighbours are Bullet's allocations, not the frame's.
  game::EnemyManager::instance->ClearEnemiesDead();
  const eng::Vec3 start = player->playerRotation->position();
  const eng::TemplateRef zombie("Enemies/Zombie");
  // Facing the character, as the map's own spawners place them.
  const eng::Quat facing = eng::Quat::AngleAxis(180, eng::Vec3::up());
  for (int i = 0; i < count; ++i) {
    const eng::Vec3 at{kFirstColumnX + kSpacing * static_cast<float>(i % kColumns), 0,
                       start.z + kRowsFromStart + kSpacing * static_cast<float>(i / kColumns)};
    eng::Entity* e = pool.Spawn(zombie, at, facing);
    if (!e) {
      error_ = "the zombie template did not spawn";
      return;
    }
    game::EnemyManager::instance->AddEnemy(*e);
  }
}

void StageFight::WarmPools() {
  eng::ObjectPool& pool = run_.world().Service<eng::ObjectPool>();
  std::vector<eng::Entity*> copies;
  for (const char* name : {"Enemies/HitEffect", "Weapons/RocketBlast", "Weapons/BlasterBolt", "Weapons/Rocket"}) {
    const eng::TemplateRef ref(name);
    // Far below the map, where nothing meets them.
    for (int i = pool.CountInactive(ref); i > 0; --i)
      if (eng::Entity* e = pool.Spawn(ref, {0, -100, 0}, eng::Quat::identity())) copies.push_back(e);
  }
  run_.Frames(1);
  for (eng::Entity* e : copies) pool.Despawn(*e);
}

void StageFight::Frame() {
  fingerAngle_ += kFingerTurnRate * GameRun::kFrame;
  finger_.position = fingerCentre_ + eng::Vec2{std::cos(fingerAngle_), std::sin(fingerAngle_)} * kFingerRadius;
  run_.world().input().AssignTouches({&finger_, 1});
  run_.world().Tick(GameRun::kFrame);
}

void StageFight::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

int StageFight::Killed() const {
  return game::EnemyManager::instance ? static_cast<int>(game::EnemyManager::instance->enemiesDead.size()) : 0;
}

int StageFight::InRange() {
  game::Player* player = game::GameManager::instance ? game::GameManager::instance->player.get() : nullptr;
  if (!player || !game::EnemyManager::instance) return 0;
  game::EnemyManager::instance->GetEnemies(player->playerRotation->position(), player->weaponRange, found_);
  return static_cast<int>(found_.size());
}

bool StageFight::StillFighting() const {
  const game::GameManager* manager = game::GameManager::instance;
  const game::Player* player = manager ? manager->player.get() : nullptr;
  return manager && manager->inStage && player && player->life > 0;
}

}  // namespace testing_support
