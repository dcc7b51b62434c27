#pragma once
// EnemyMovement: how an enemy chases. Enemies run no per-frame logic of their
// own; the enemy registry calls these operations from one place each frame,
// after each frame and each physics step, and the timed states and the enemy
// controller stop, resume and disable them.
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace eng {
class Transform;
}

namespace game {

class Player;

class EnemyMovement : public eng::Component {
 public:
  // `distance` is the squared distance from the player's body.
  virtual void CheckMovement(Player& player, float distance) = 0;
  virtual void UpdateRotation(eng::Transform& t) = 0;
  virtual void Stop() = 0;
  virtual void Go() = 0;
  virtual void Init() = 0;
  virtual void OnHit(eng::Vec3 hitPoint) = 0;
  virtual void Disable(bool v) = 0;
  virtual void ManagedFixedUpdate() = 0;

  // The level's chase speed: `factor` times the speed the enemy's template
  // gives (taken when first scaled, so a pooled enemy is never scaled
  // twice). Movements without a chase speed of their own ignore it.
  void ScaleSpeed(float factor);
  // The chase speed now, units per second; 0 for a movement without one.
  float chaseSpeed() {
    const float* s = ChaseSpeed();
    return s ? *s : 0;
  }

  // The registry keeps a plain pointer to each enemy's movement; one
  // destroyed on its own tells it so. A variant that needs OnDestroy too
  // calls this one.
  void OnDestroy() override;

 protected:
  // The chase speed the movement runs at; null when it has none.
  virtual float* ChaseSpeed() { return nullptr; }

 private:
  float templateSpeed_ = 0;
  bool speedKnown_ = false;  // templateSpeed_ was taken
};

}  // namespace game
