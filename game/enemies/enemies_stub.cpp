// Placeholder bodies of the enemy registry until it lands.
#include "engine/assets/component_registry.h"
#include "game/enemies/enemy_controller.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"

namespace game {

// Null until a manager wakes; callers have to allow for that.
EnemyManager* EnemyManager::instance = nullptr;
void EnemyManager::AddEnemy(eng::Entity&) {}
// The list is emptied, not left alone, so a caller that reuses its vector sees no enemies from an
// earlier query.
void EnemyManager::GetEnemies(eng::Vec3, float, std::vector<EnemyData*>& out) { out.clear(); }
void EnemyManager::ClearEnemies() {}
void EnemyManager::ClearEnemiesDead() {}
void EnemyManager::StageInit() {}
void EnemyManager::StageEnd() {}
void EnemyManager::EnemyDie(const std::string&) {}
// The manager that woke last holds the pointer, replacing an earlier one.
void EnemyManager::Awake() { instance = this; }
void EnemyManager::OnDestroy() {
  // Compared first, so destroying an older manager does not clear the pointer of a newer one.
  if (instance == this) instance = nullptr;
}
void EnemyManager::Update() {}
void EnemyManager::LateUpdate() {}
void EnemyManager::FixedUpdate() {}
void EnemyManager::Reflect(eng::Fields<EnemyManager>&) {}

void EnemyData::Data::Clear() {}
// Reached through the "data" field that EnemyData binds below, so the distance is configured as a
// nested value.
void EnemyData::Data::Reflect(eng::Fields<Data>& f) {
  f.Field("ToMoveDistance", &Data::ToMoveDistance);
}
void EnemyData::OnEnable() {}
void EnemyData::ClearStates() {}
void EnemyData::ShowFreeze(bool) {}
void EnemyData::ShowStun(bool) {}
void EnemyData::ShowParalyzed(bool) {}
void EnemyData::Reflect(eng::Fields<EnemyData>& f) { f.Field("data", &EnemyData::data); }

// Both overloads ignore their arguments, so a hit changes no life here.
void EnemyController::ReceiveDamage(const std::string&, float, eng::Vec3) {}
void EnemyController::ReceiveDamage(const std::string&, float) {}
void EnemyController::UpdateLife() {}
void EnemyController::UpdateGR() {}
void EnemyController::ShowParticles(eng::Vec3) {}
void EnemyController::Reflect(eng::Fields<EnemyController>& f) {
  f.Field("MaxLife", &EnemyController::MaxLife).Field("canHit", &EnemyController::canHit);
}

}  // namespace game

// Registration makes the three types available to templates by name, even though most of their
// methods do nothing.
ENG_REGISTER_COMPONENT(game::EnemyManager)
ENG_REGISTER_COMPONENT(game::EnemyData)
ENG_REGISTER_COMPONENT(game::EnemyController)
