#pragma once
// EnemyManager: the one registry of the running stage's enemies. It numbers
// them, answers which live enemies lie within a radius (nearest first, ties
// in registry order) from a spatial grid kept up to date as they move, drives
// every enemy's movement from one place, counts down the timed states, tells
// the player when an enemy can hurt it or is in weapon range, and turns each
// death into the dead list, a vibration and the stage progress bar.
//
// Per enemy it keeps raw pointers to the enemy's record, controller and
// transform in a dense array, refreshed whenever the registry changes: the
// per-frame pass must not resolve handles for ten thousand enemies. They stay
// valid because pooled enemies are only deactivated, and an enemy whose
// record or controller is destroyed withdraws itself (Forget) first.
//
// Timed states are counted for the enemies whose state marker was shown
// (EnemyData::ShowFreeze(true) and the others), which is how a state is put
// on an enemy; the pass does not read every record to find them.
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
class EnemyMovement;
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
  // A movement component going away on its own: no pass calls it again.
  void ForgetMovement(const EnemyMovement& movement);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

  static void Reflect(eng::Fields<EnemyManager>& f);

 private:
  // One registered enemy, in registry order, in two parts. The pass reads
  // only the small hot part and the enemy's transform for an enemy with
  // nothing to do; the record and the controller are visited when it is
  // near, chasing or in a timed state.
  struct Hot {
    eng::Transform* transform = nullptr;
    float toMove2 = 0;  // ToMoveDistance squared (configured, read at registration)
    // The low x/z corner of the grid cell it is filed in, so the pass sees
    // with four comparisons that it has not left it.
    float cellX = 0, cellZ = 0;
    // The record's movement, kept once found so the three passes reach it
    // without resolving a handle; cleared if that component goes first.
    EnemyMovement* movement = nullptr;
    bool move = false;      // the record's `move`, which only the registry writes
    bool stateful = false;  // a state marker was shown; its states are counted
    bool OutsideCell(eng::Vec3 p) const {
      return !(p.x >= cellX && p.x < cellX + EnemyGrid::kCellSize && p.z >= cellZ &&
               p.z < cellZ + EnemyGrid::kCellSize);
    }
  };
  struct Entry {
    EnemyData* data = nullptr;
    EnemyController* controller = nullptr;  // null: never counts as alive
    uint64_t order = 0;  // registration number: the tie order of queries
    uint32_t slot = 0;   // its number in the grid
  };
  struct Candidate {
    float distance;  // squared
    uint64_t order;
    uint32_t slot;
  };
  static constexpr uint32_t kNoEntry = 0xffffffffu;

  friend class EnemyData;
  // A state was put on a registered enemy (its marker shown).
  void NoteState(EnemyData& enemy);

  static bool Alive(const Entry& e);
  bool AliveAt(size_t index) const { return Alive(entries_[index]); }
  EnemyMovement* MovementAt(size_t index);
  static eng::Vec3 PositionOf(const eng::Transform& t);
  void RemoveAt(size_t index);  // from the registry, by registry position
  void ResetRegistry();
  // Files every enemy in the cell of its present position, at most once per
  // frame and physics step.
  void RefreshCells();
  void File(size_t index, eng::Vec3 position);
  void SetMove(size_t index, bool move);
  // Counts down the first running state; false once none runs.
  bool CountDownState(EnemyData& enemy, float step);
  uint64_t Stamp() const;
  Player* FindPlayer();

  std::vector<Hot> hot_;              // registry order, beside `enemies`
  std::vector<Entry> entries_;        // the same order
  std::vector<uint32_t> entryOfSlot_; // grid slot number -> index in entries_
  std::vector<uint32_t> freeSlots_;
  EnemyGrid grid_;
  std::vector<Candidate> candidates_;  // kept for queries
  uint64_t nextOrder_ = 0;
  int nextId_ = 0;                 // the number of the last id given
  uint64_t cellsStamp_ = ~uint64_t{0};
};

}  // namespace game
