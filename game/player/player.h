#pragma once
// Player: the character's life, when its two weapons engage and at which
// enemy each aims, the turn of its body towards the targets, the release
// attack (a short invulnerable explosion), death, revive and relocation to a
// new map's start. Walking belongs to Move360; Player only allows or forbids
// it. The enemy registry calls DoDamage and ToCheck directly.
//
// The character is a root entity (Player, Move360) and a body child,
// `playerRotation`, that walks, turns and hides; its world position is the
// player's position for the rest of the game.
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"

namespace eng {
class Animator;
class TwoBoneIKConstraint;
}

namespace game {

class EnemyData;
class EnemyController;
class IKData;
class ModelData;
class Move360;
class WeaponAim;

class Player : public eng::Component {
  ENG_COMPONENT(Player)

 public:
  static constexpr float kRaiseArmsTime = 0.25f;  // seconds of ToOne
  static constexpr float kLowerArmsTime = 0.5f;   // seconds of ToZero
  static constexpr float kAimTurnRate = 20;       // body facing blend per second while aiming

  eng::Ref<eng::Transform> Pet;
  eng::Ref<eng::Transform> playerRotation;  // the body; its position is the player's
  eng::Ref<Move360> movement;               // found on this entity at creation
  eng::Ref<WeaponAim> weapon1;
  eng::Ref<WeaponAim> weapon2;
  int life = 1;
  std::vector<eng::Ref<eng::Transform>> enemies;
  eng::Ref<eng::Transform> objetivo1, objetivo2;
  int weapons = 0;  // aimers still engaged
  eng::Ref<eng::Animator> animator;  // bools "Shooting" and "Explode"
  eng::Ref<eng::TwoBoneIKConstraint> Left, Right;
  float weaponRange = 15;      // units
  float explosionTime = 0.1f;  // seconds
  bool girar = false;          // in the explosion state
  bool inStage = false;
  eng::Ref<IKData> ik;
  eng::Ref<ModelData> model;
  eng::Ref<eng::Entity> gr;
  bool invencible = true;
  float finalExplosion = 0;  // game time at which the explosion state ends
  bool inZero = true;        // the arms rest lowered
  eng::SequenceHandle toZero;
  bool checking = false;     // a TakeEnemies call is scheduled
  float timmer = 0;          // seconds since the last target search
  float timeToSearch = 0.5f;
  bool searching = false;
  float targetAngle = 0;
  float angle = 0;
  eng::SequenceHandle toOne;
  bool inOne = false;        // the arms rest raised

  // The enemy registry: an enemy reached the body / is within weaponRange.
  void DoDamage();
  void ToCheck();
  void TakeEnemies();
  void CheckTargets();
  void WeaponEnd();

  void StageInit() { inStage = true; }
  void StageEnd();
  void StopMove();
  void Explode();
  void ExpolodeEnd();
  void Alive();
  void Relocate(const std::string& v);

  void AddEnemy(EnemyData& enemy);
  void RemoveEnemy(EnemyData& enemy);
  void AplyHability(EnemyController& /*enemy*/) {}
  void ActiveGR() {}

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  static void Reflect(eng::Fields<Player>& f);

 private:
  void UpdateRotation();
  // With --debug-draw: the weapon range around the body and each aim's line to its target.
  void DrawDebug();
  void ToEnable();
  void ToEnableAndExplode();
  void FinalExplode();
  void StopAimers();
  void SetArms(float weight);
  void SetBodyActive(bool active);
  bool IsRunning(eng::SequenceHandle h) const;
  eng::Sequence ToOne();
  eng::Sequence ToZero();

  std::vector<EnemyData*> candidates_;  // kept between searches, so a search allocates nothing
};

}  // namespace game
