/*
 * Withdraws a destroyed movement from the registry, if one still exists.
 */
#include "game/enemies/enemy_movement.h"

#include "game/enemies/enemy_manager.h"

namespace game {

void EnemyMovement::OnDestroy() {
  if (EnemyManager::instance) EnemyManager::instance->ForgetMovement(*this);
}

}  // namespace game
