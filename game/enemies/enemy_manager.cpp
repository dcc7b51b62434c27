#include "game/enemies/enemy_manager.h"

#include <algorithm>
#include <bit>

#include "engine/core/world.h"
#include "engine/math/number_format.h"
#include "engine/services/object_pool.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_movement.h"
#include "game/levels/enemies_generation.h"
#include "game/player/player.h"

namespace game {

EnemyManager* EnemyManager::instance = nullptr;

namespace {

// How far an enemy may move between two refreshes of its cell and still be
// found: queries look this much wider and then test exact distances. Enemies
// walk a few units per second and cells are refreshed every frame.
constexpr float kCellSlack = 2.0f;

}  // namespace

void EnemyManager::Awake() {
  instance = this;
  EventManager& bus = EventManager::instance();
  bus.Register<&EnemyManager::StageInit>(ev::kInitStage, this);
  bus.Register<&EnemyManager::StageEnd>(ev::kEndStage, this);
  bus.Register<&EnemyManager::EnemyDie>(ev::kEnemyDie, this);
}

void EnemyManager::OnDestroy() {
  EventManager& bus = EventManager::instance();
  bus.Remove<&EnemyManager::StageInit>(ev::kInitStage, this);
  bus.Remove<&EnemyManager::StageEnd>(ev::kEndStage, this);
  bus.Remove<&EnemyManager::EnemyDie>(ev::kEnemyDie, this);
  for (const Slot& s : slots_)
    if (s.data) s.data->registrySlot_ = -1;
  if (instance == this) instance = nullptr;
}

bool EnemyManager::Alive(const Slot& s) const { return s.controller && s.controller->life > 0; }

bool EnemyManager::AnyAlive() const {
  for (uint32_t slot : order_)
    if (Alive(slots_[slot])) return true;
  return false;
}

uint64_t EnemyManager::Stamp() const {
  // Positions change in physics steps and frames; one refresh serves all the
  // queries in between.
  const eng::Time& t = world().time();
  return (static_cast<uint64_t>(static_cast<uint32_t>(t.frameCount)) << 32) |
         std::bit_cast<uint32_t>(t.fixedTime);
}

void EnemyManager::RefreshCells() {
  const uint64_t stamp = Stamp();
  if (stamp == cellsStamp_) return;
  cellsStamp_ = stamp;
  for (uint32_t slot : order_) grid_.Move(slot, EnemyGrid::CellOf(slots_[slot].transform->position()));
}

void EnemyManager::AddEnemy(eng::Entity& enemy) {
  EnemyData* data = enemy.GetComponent<EnemyData>();
  if (!data || data->registered()) return;
  totalEnemies += 1;
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[slot] = {data, data->controller(), &enemy.transform(), nextOrder_++};
  data->registrySlot_ = static_cast<int32_t>(slot);
  order_.push_back(slot);
  enemies.emplace_back(data);
  grid_.Insert(slot, EnemyGrid::CellOf(enemy.transform().position()));
  // Numbers continue through the stage, so enemies added after the level's
  // own (hordes) never share an id with one still registered.
  data->data.id = "e_" + std::to_string(++nextId_);
}

void EnemyManager::RemoveAt(size_t index) {
  const uint32_t slot = order_[index];
  order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(index));
  enemies.erase(enemies.begin() + static_cast<std::ptrdiff_t>(index));
  grid_.Remove(slot);
  if (slots_[slot].data) slots_[slot].data->registrySlot_ = -1;
  slots_[slot] = {};
  freeSlots_.push_back(slot);
}

void EnemyManager::Forget(EnemyData& enemy) {
  for (size_t i = 0; i < order_.size(); ++i)
    if (slots_[order_[i]].data == &enemy) {
      RemoveAt(i);
      return;
    }
}

void EnemyManager::ResetRegistry() {
  for (const Slot& s : slots_)
    if (s.data) s.data->registrySlot_ = -1;
  slots_.clear();
  freeSlots_.clear();
  order_.clear();
  enemies.clear();
  grid_.Clear();
  nextId_ = 0;
}

void EnemyManager::GetEnemies(eng::Vec3 position, float range, std::vector<EnemyData*>& out) {
  out.clear();
  if (!process || !(range > 0)) return;
  RefreshCells();
  candidates_.clear();
  const float range2 = range * range;
  grid_.ForEachNear(position, range + kCellSlack, [&](uint32_t slot) {
    const Slot& s = slots_[slot];
    if (!Alive(s)) return;
    const float d = (position - s.transform->position()).sqrMagnitude();
    if (range2 > d) candidates_.push_back({d, s.order, slot});
  });
  // Registration numbers are unique, so this order is total: equal distances
  // come out in registry order whatever the sort does.
  std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.order < b.order);
  });
  for (const Candidate& c : candidates_) out.push_back(slots_[c.slot].data);
}

void EnemyManager::ClearEnemies() { ResetRegistry(); }

void EnemyManager::ClearEnemiesDead() {
  eng::ObjectPool& pool = world().Service<eng::ObjectPool>();
  for (const eng::Ref<eng::Entity>& dead : enemiesDead)
    if (eng::Entity* e = dead.get()) pool.Despawn(*e);
  // Taken out of the registry first: despawning runs their disable callbacks.
  std::vector<eng::Ref<EnemyData>> registered = std::move(enemies);
  ResetRegistry();
  for (const eng::Ref<EnemyData>& ref : registered)
    if (EnemyData* d = ref.get()) {
      d->data.Clear();
      pool.Despawn(d->entity());
    }
  enemiesDead.clear();
  totalEnemies = 0;
}

void EnemyManager::StageInit() {
  process = true;
  totalEnemies = static_cast<float>(order_.size());
  for (size_t i = 0; i < order_.size(); ++i)
    if (EnemyMovement* m = slots_[order_[i]].data->data.movement.get()) m->Init();
}

void EnemyManager::StageEnd() {
  process = false;
  ClearEnemiesDead();
}

void EnemyManager::EnemyDie(const std::string& id) {
  for (size_t i = 0; i < order_.size(); ++i) {
    EnemyData* d = slots_[order_[i]].data;
    if (d->data.id != id) continue;
    RemoveAt(i);
    enemiesDead.emplace_back(&d->entity());
    if (EnemiesGeneration* spawner = d->data.generator.get()) spawner->EnemyDie(*d);
    break;
  }
  EventManager& bus = EventManager::instance();
  bus.InvokeEvent(ev::kVibrate);
  // No enemies at all counts as nothing killed (rather than 0/0).
  const float killed =
      totalEnemies > 0 ? 1.0f - static_cast<float>(order_.size()) / totalEnemies : 0.0f;
  bus.InvokeEvent(ev::kUpdateBar, eng::FormatFloat(killed));
}

Player* EnemyManager::FindPlayer() {
  if (!player && GameManager::instance) player = GameManager::instance->player;
  return player.get();
}

void EnemyManager::Update() {
  Player* p = FindPlayer();
  if (!process || !p) return;
  eng::Transform* body = p->playerRotation.get();
  if (!body) return;
  const float range2 = p->weaponRange * p->weaponRange;
  const eng::Vec3 target = body->position();
  const float step = world().time().fixedDeltaTime;
  bool inRange = false;
  // By index, reading the length each time: a handler run from here (a
  // death, the stage ending) may shrink or empty the registry.
  for (size_t i = 0; i < order_.size(); ++i) {
    const uint32_t slot = order_[i];
    const Slot s = slots_[slot];  // a copy: the calls below may change the registry
    if (!Alive(s)) continue;
    const eng::Vec3 at = s.transform->position();
    grid_.Move(slot, EnemyGrid::CellOf(at));
    EnemyData::Data& d = s.data->data;
    if (d.freeze) {
      // Counted in physics steps once per frame, as the states were tuned.
      d.freezeTime -= step;
      if (d.freezeTime <= 0) {
        d.freeze = false;
        if (EnemyMovement* m = d.movement.get()) m->Go();
        s.data->ShowFreeze(false);
      }
    } else if (d.stun) {
      d.stunTime -= step;
      if (d.stunTime <= 0) {
        d.stun = false;
        s.data->ShowStun(false);
        if (EnemyMovement* m = d.movement.get()) m->Go();
      }
    } else if (d.paralyzed) {
      d.paralyzedTime -= step;
      if (d.paralyzedTime <= 0) {
        d.paralyzed = false;
        s.data->ShowParalyzed(false);
        if (EnemyMovement* m = d.movement.get()) m->Go();
      }
    } else {
      const float dist = (at - target).sqrMagnitude();
      if (dist < d.ToMoveDistance * d.ToMoveDistance) {
        if (dist < range2) inRange = true;
        if (dist < d.distanceToKill) {
          if (!p->invencible) p->DoDamage();
        } else {
          d.move = true;
          if (EnemyMovement* m = d.movement.get()) m->CheckMovement(*p, dist);
        }
      } else {
        d.move = false;
      }
    }
  }
  cellsStamp_ = Stamp();
  if (inRange) p->ToCheck();
}

void EnemyManager::LateUpdate() {
  Player* p = process ? player.get() : nullptr;
  eng::Transform* body = p ? p->playerRotation.get() : nullptr;
  if (!body) return;
  for (size_t i = 0; i < order_.size(); ++i) {
    EnemyData::Data& d = slots_[order_[i]].data->data;
    if (!d.move) continue;
    if (EnemyMovement* m = d.movement.get()) m->UpdateRotation(*body);
  }
  doFixed = true;
}

void EnemyManager::FixedUpdate() {
  doFixed = false;
  if (!process || !player) return;
  for (size_t i = 0; i < order_.size(); ++i) {
    const Slot& s = slots_[order_[i]];
    if (!Alive(s) || !s.data->data.move) continue;
    if (EnemyMovement* m = s.data->data.movement.get()) m->ManagedFixedUpdate();
  }
}

void EnemyManager::Reflect(eng::Fields<EnemyManager>&) {}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EnemyManager)
