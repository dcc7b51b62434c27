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

  // The registry keeps a plain pointer to each enemy's movement; one
  // destroyed on its own tells it so. A variant that needs OnDestroy too
  // calls this one.
  void OnDestroy() override;
};

}  // namespace game
