#pragma once
// EnemyManager: the one registry of the running stage's enemies. It numbers
// them, answers which live enemies lie within a radius (nearest first, ties
// in registry order) from a spatial grid kept up to date as they move, drives
// every enemy's movement from one place, counts down the timed states, tells
// the player when an enemy can hurt it or is in weapon range, and turns each
// death into the dead list, a vibration and the stage progress bar.
//
// Per enemy it keeps raw pointers to the enemy's record, controller and
// transform in dense arrays, refreshed whenever the registry changes: the
// per-frame pass must not resolve handles for ten thousand enemies. They stay
// valid because pooled enemies are only deactivated, and an enemy whose
// record or controller is destroyed withdraws itself (Forget) first.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/enemies/enemy_grid.h"

namespace game {

class EnemyController;
class EnemyData;
class Player;

class EnemyManager : public eng::Component {
  ENG_COMPONENT(EnemyManager)

 public:
  static EnemyManager* instance;

  eng::Ref<Player> player;
  std::vector<eng::Ref<EnemyData>> enemies;     // live registry, registration order
  std::vector<eng::Ref<eng::Entity>> enemiesDead;
  float totalEnemies = 0;
  bool process = false;
  bool doFixed = false;  // set by the rotation pass, cleared by the physics pass; not read

  // Registers a spawned enemy (it needs an EnemyData) and gives it the next
  // id; an enemy already registered is left as it is.
  void AddEnemy(eng::Entity& enemy);
  // The live enemies strictly within `range` of `position`, nearest first,
  // ties in registry order, written into `out` (cleared first; a buffer kept
  // by the caller, so a query allocates nothing once warmed up). Empty while
  // no stage runs, and for a range that is not above 0. The pointers are
  // valid until the end of the frame.
  void GetEnemies(eng::Vec3 position, float range, std::vector<EnemyData*>& out);
  void ClearEnemies();
  void ClearEnemiesDead();
  void StageInit();
  void StageEnd();
  void EnemyDie(const std::string& id);
  // Any registered enemy still alive (the boss map's goal asks).
  bool AnyAlive() const;
  // Drops an enemy whose record or controller is going away.
  void Forget(EnemyData& enemy);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

  static void Reflect(eng::Fields<EnemyManager>& f);

 private:
  struct Slot {
    EnemyData* data = nullptr;
    EnemyController* controller = nullptr;  // null: never counts as alive
    eng::Transform* transform = nullptr;
    uint64_t order = 0;  // registration number: the tie order of queries
  };
  struct Candidate {
    float distance;  // squared
    uint64_t order;
    uint32_t slot;
  };

  bool Alive(const Slot& s) const;
  void RemoveAt(size_t index);  // from the registry, by registry position
  void ResetRegistry();
  // Files every enemy in the cell of its present position, at most once per
  // frame and physics step unless forced.
  void RefreshCells();
  uint64_t Stamp() const;
  Player* FindPlayer();

  std::vector<Slot> slots_;        // by slot number
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> order_;    // slot numbers in registry order, beside `enemies`
  EnemyGrid grid_;
  std::vector<Candidate> candidates_;  // kept for queries
  uint64_t nextOrder_ = 0;
  int nextId_ = 0;                 // the number of the last id given
  uint64_t cellsStamp_ = ~uint64_t{0};
};

}  // namespace game
