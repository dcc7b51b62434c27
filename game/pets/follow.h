#pragma once
// Follow: the behaviour of a pet. It walks after the player's body, runs at
// the nearest zombie once one comes within `distanceToAtack`, bites it while
// touching it (a short ray ahead of it meets the target), chains on to the
// next zombie near the one it lost, and runs back to the player when none is
// left. It moves only forward along its facing: every physics step the body
// gets forward x speed, and after every frame it turns to face its target or
// the player. Outside a running stage its state holds still.
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Animator;
class Rigidbody;
class Transform;
}

namespace game {

class EnemyController;
class EnemyData;

class Follow : public eng::Component {
  ENG_COMPONENT(Follow)

 public:
  enum class state { follow = 0, atacking = 1, returning = 2 };
  enum class AnimState { walk = 0, atacking = 1, run = 2, Idle = 3 };

  // Movement values; only `speed` is read.
  struct data {
    float speed = 0;         // units per second
    float angularSpeed = 0;
    float acceleration = 0;
    static void Reflect(eng::Fields<data>& f);
  };

  static constexpr uint32_t kEnemyMask = 1u << 9;  // what a bite can touch
  static constexpr float kBiteReach = 1;           // units ahead of the pet
  static constexpr float kIdleDistance = 1.5f;     // squared units: shown standing within it
  static constexpr float kStopDistance = 1;        // squared units: holds still within it

  AnimState animState = AnimState::Idle;
  AnimState lastAnimState = AnimState::run;
  state estado = state::follow;
  eng::Ref<eng::Transform> player;  // the player's body; taken from the game when unset
  eng::Ref<eng::Rigidbody> rb;
  eng::Ref<eng::Animator> anim;     // found among the children at start when unset
  float distanceToAtack = 30;       // units
  float distanceToReturn = 45;      // units
  float damage = 0.25f;             // per bite
  float rtf = 0.5f;                 // seconds of contact between two bites
  std::string biteSound;            // effect of each bite
  float acum = 0;                   // seconds of contact towards the next bite
  data normal;                      // while following
  data high;                        // while attacking and returning
  data current;
  eng::Ref<eng::Transform> target;
  float distance = 0;               // squared, to the target if any, else to the player
  // Units above the pet's position that the bite ray starts: the pet's
  // position is its feet, and a zombie's body is rounded off at the ground.
  float biteHeight = 0;

  // The trigger each state fires.
  static std::string_view TriggerOf(AnimState s);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  static void Reflect(eng::Fields<Follow>& f);

 private:
  void StepFollow();
  void StepAtacking();
  void StepReturning();
  void FindEnemies();  // live ones within distanceToAtack, into found_
  void FindTarget();
  bool Touching(const eng::Transform& aim) const;
  void Bite();
  EnemyController* TargetController();

  std::vector<EnemyData*> found_;  // kept between queries, so a query allocates nothing
  eng::Ref<EnemyController> targetController_;  // of `target`, looked up once per target
  eng::Ref<eng::Transform> controllerOf_;
};

}  // namespace game
