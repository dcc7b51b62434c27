#include "game/enemies/enemy_manager.h"

#include <algorithm>
#include <bit>

#include "engine/core/world_api.h"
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

// Transforms fetched this many enemies ahead in the pass: ten thousand of
// them do not fit the cache, and the pass would otherwise wait on each.
constexpr size_t kPrefetchAhead = 8;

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
  for (const Entry& e : entries_) e.data->registrySlot_ = -1;
  if (instance == this) instance = nullptr;
}

bool EnemyManager::Alive(const Entry& e) { return e.controller && e.controller->life > 0; }

eng::Vec3 EnemyManager::PositionOf(const eng::Transform& t) {
  // A top-level enemy's (pooled enemies are) world position is its local one,
  // read without a call.
  return t.parent() ? t.position() : t.localPosition();
}

bool EnemyManager::AnyAlive() const {
  for (const Entry& e : entries_)
    if (Alive(e)) return true;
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
  for (size_t i = 0; i < hot_.size(); ++i) {
    const eng::Vec3 at = PositionOf(*hot_[i].transform);
    if (hot_[i].OutsideCell(at)) File(i, at);
  }
}

void EnemyManager::File(size_t index, eng::Vec3 position) {
  // The corner only decides when to look again; a rounding difference at a
  // cell's edge files an enemy next door, which queries' slack covers.
  const EnemyGrid::Cell cell = EnemyGrid::CellOf(position);
  grid_.Move(entries_[index].slot, cell);
  hot_[index].cellX = static_cast<float>(cell.x) * EnemyGrid::kCellSize;
  hot_[index].cellZ = static_cast<float>(cell.z) * EnemyGrid::kCellSize;
}

void EnemyManager::SetMove(size_t index, bool move) {
  hot_[index].move = move;
  entries_[index].data->data.move = move;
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
    slot = static_cast<uint32_t>(entryOfSlot_.size());
    entryOfSlot_.push_back(kNoEntry);
  }
  Entry e;
  e.data = data;
  e.controller = data->controller();
  e.order = nextOrder_++;
  e.slot = slot;
  Hot h;
  h.transform = &enemy.transform();
  h.toMove2 = data->data.ToMoveDistance * data->data.ToMoveDistance;
  h.move = data->data.move;
  h.stateful = data->data.freeze || data->data.stun || data->data.paralyzed;
  h.movement = data->data.movement.get();
  entryOfSlot_[slot] = static_cast<uint32_t>(entries_.size());
  data->registrySlot_ = static_cast<int32_t>(slot);
  entries_.push_back(e);
  hot_.push_back(h);
  enemies.emplace_back(data);
  File(entries_.size() - 1, PositionOf(enemy.transform()));
  // Room for every registered enemy's death, taken now rather than at a
  // kill in the middle of the fight.
  if (freeSlots_.capacity() < entryOfSlot_.size()) freeSlots_.reserve(entryOfSlot_.capacity());
  const size_t mayDie = enemiesDead.size() + entries_.size();
  if (enemiesDead.capacity() < mayDie) enemiesDead.reserve(2 * mayDie);
  // And for a query that finds every one of them, as a horde gathered round
  // the character can.
  if (candidates_.capacity() < entries_.size()) candidates_.reserve(2 * entries_.size());
  // Numbers continue through the stage, so enemies added after the level's
  // own (hordes) never share an id with one still registered.
  data->data.id = "e_" + std::to_string(++nextId_);
}

void EnemyManager::RemoveAt(size_t index) {
  const Entry gone = entries_[index];
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  hot_.erase(hot_.begin() + static_cast<std::ptrdiff_t>(index));
  enemies.erase(enemies.begin() + static_cast<std::ptrdiff_t>(index));
  for (size_t i = index; i < entries_.size(); ++i) entryOfSlot_[entries_[i].slot] = static_cast<uint32_t>(i);
  grid_.Remove(gone.slot);
  entryOfSlot_[gone.slot] = kNoEntry;
  freeSlots_.push_back(gone.slot);
  gone.data->registrySlot_ = -1;
}

void EnemyManager::Forget(EnemyData& enemy) {
  if (enemy.registrySlot_ < 0) return;
  const uint32_t index = entryOfSlot_[static_cast<size_t>(enemy.registrySlot_)];
  if (index != kNoEntry && entries_[index].data == &enemy) RemoveAt(index);
}

EnemyMovement* EnemyManager::MovementAt(size_t index) {
  // Filled on first use, so a record given its movement after registering
  // (or one whose movement went away) is looked up again.
  Hot& h = hot_[index];
  if (!h.movement) h.movement = entries_[index].data->data.movement.get();
  return h.movement;
}

void EnemyManager::ForgetMovement(const EnemyMovement& movement) {
  for (Hot& h : hot_)
    if (h.movement == &movement) h.movement = nullptr;
}

void EnemyManager::NoteState(EnemyData& enemy) {
  if (enemy.registrySlot_ < 0) return;
  const uint32_t index = entryOfSlot_[static_cast<size_t>(enemy.registrySlot_)];
  if (index != kNoEntry) hot_[index].stateful = true;
}

void EnemyManager::ResetRegistry() {
  for (const Entry& e : entries_) e.data->registrySlot_ = -1;
  entries_.clear();
  hot_.clear();
  entryOfSlot_.clear();
  freeSlots_.clear();
  enemies.clear();
  grid_.Clear();
  nextId_ = 0;
}

void EnemyManager::GetEnemies(eng::Vec3 position, float range, std::vector<EnemyData*>& out) {
  out.clear();
  if (!process || !(range > 0)) return;
  RefreshCells();
  candidates_.clear();
  // The caller's buffer takes room for the whole registry once, rather than
  // growing each time more enemies crowd into range.
  if (out.capacity() < entries_.size()) out.reserve(candidates_.capacity());
  const float range2 = range * range;
  grid_.ForEachNear(position, range + kCellSlack, [&](uint32_t slot) {
    const size_t index = entryOfSlot_[slot];
    const Entry& e = entries_[index];
    if (!Alive(e)) return;
    const float d = (position - hot_[index].transform->position()).sqrMagnitude();
    if (range2 > d) candidates_.push_back({d, e.order, slot});
  });
  // Registration numbers are unique, so this order is total: equal distances
  // come out in registry order whatever the sort does.
  std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.order < b.order);
  });
  for (const Candidate& c : candidates_) out.push_back(entries_[entryOfSlot_[c.slot]].data);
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
  totalEnemies = static_cast<float>(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i)
    if (EnemyMovement* m = entries_[i].data->data.movement.get()) m->Init();
}

void EnemyManager::StageEnd() {
  process = false;
  ClearEnemiesDead();
}

void EnemyManager::EnemyDie(const std::string& id) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    EnemyData* d = entries_[i].data;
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
      totalEnemies > 0 ? 1.0f - static_cast<float>(entries_.size()) / totalEnemies : 0.0f;
  bus.InvokeEvent(ev::kUpdateBar, eng::FormatFloat(killed));
}

Player* EnemyManager::FindPlayer() {
  if (!player && GameManager::instance) player = GameManager::instance->player;
  return player.get();
}

bool EnemyManager::CountDownState(EnemyData& enemy, float step) {
  // Only the first state counts; the next starts when it has ended. Counted
  // in physics steps once per frame, as the states were tuned.
  EnemyData::Data& d = enemy.data;
  if (d.freeze) {
    d.freezeTime -= step;
    if (d.freezeTime <= 0) {
      d.freeze = false;
      if (EnemyMovement* m = d.movement.get()) m->Go();
      enemy.ShowFreeze(false);
    }
  } else if (d.stun) {
    d.stunTime -= step;
    if (d.stunTime <= 0) {
      d.stun = false;
      enemy.ShowStun(false);
      if (EnemyMovement* m = d.movement.get()) m->Go();
    }
  } else if (d.paralyzed) {
    d.paralyzedTime -= step;
    if (d.paralyzedTime <= 0) {
      d.paralyzed = false;
      enemy.ShowParalyzed(false);
      if (EnemyMovement* m = d.movement.get()) m->Go();
    }
  } else {
    return false;
  }
  return true;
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
  // death, the stage ending) may shrink or empty the registry, so no entry
  // is held across a call out.
  for (size_t i = 0; i < hot_.size(); ++i) {
    if (i + kPrefetchAhead < hot_.size()) {
      // The pose and the parent link lie past the component header.
      const char* ahead = reinterpret_cast<const char*>(hot_[i + kPrefetchAhead].transform);
      __builtin_prefetch(ahead + sizeof(eng::Component));
      __builtin_prefetch(ahead + sizeof(eng::Transform) - 1);
    }
    const Hot& h = hot_[i];
    const eng::Vec3 at = PositionOf(*h.transform);
    if (h.OutsideCell(at)) File(i, at);
    if (hot_[i].stateful) {
      // A state runs: it is counted instead of the chase, while alive.
      if (!AliveAt(i)) continue;
      if (CountDownState(*entries_[i].data, step)) continue;
      hot_[i].stateful = false;  // every state has ended
    }
    const float dist = (at - target).sqrMagnitude();
    if (dist < hot_[i].toMove2) {
      if (!AliveAt(i)) continue;
      if (dist < range2) inRange = true;
      EnemyData::Data& d = entries_[i].data->data;
      if (dist < d.distanceToKill) {
        if (!p->invencible) p->DoDamage();
      } else {
        if (!hot_[i].move) SetMove(i, true);
        if (EnemyMovement* m = MovementAt(i)) m->CheckMovement(*p, dist);
      }
    } else if (hot_[i].move && AliveAt(i)) {
      SetMove(i, false);
    }
  }
  cellsStamp_ = Stamp();
  if (inRange) p->ToCheck();
}

void EnemyManager::LateUpdate() {
  Player* p = process ? player.get() : nullptr;
  eng::Transform* body = p ? p->playerRotation.get() : nullptr;
  if (!body) return;
  for (size_t i = 0; i < hot_.size(); ++i) {
    if (!hot_[i].move) continue;
    if (EnemyMovement* m = MovementAt(i)) m->UpdateRotation(*body);
  }
  doFixed = true;
}

void EnemyManager::FixedUpdate() {
  doFixed = false;
  if (!process || !player) return;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!hot_[i].move || !AliveAt(i)) continue;
    if (EnemyMovement* m = MovementAt(i)) m->ManagedFixedUpdate();
  }
}

void EnemyManager::Reflect(eng::Fields<EnemyManager>&) {}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EnemyManager)
