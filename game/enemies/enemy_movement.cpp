/*
 * Withdraws a destroyed movement from the registry and scales chase speed from a base captured
 * once.
 */
#include "game/enemies/enemy_movement.h"

#include "game/enemies/enemy_manager.h"

namespace game {

void EnemyMovement::OnDestroy() {
  if (EnemyManager::instance) EnemyManager::instance->ForgetMovement(*this);
}

void EnemyMovement::ScaleSpeed(float factor) {
  float* speed = ChaseSpeed();
  if (!speed) return;
  if (!speedKnown_) {
    if (factor == 1) return;  // never scaled: nothing to undo
    // Later factors multiply this base: from 4, 1.5 then 2 gives 8, not 12.
    templateSpeed_ = *speed;
    speedKnown_ = true;
  }
  *speed = templateSpeed_ * factor;
}

}  // namespace game
