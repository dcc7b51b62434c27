#include "game/enemies/enemy_controller.h"

#include <algorithm>

#include "engine/core/sequence.h"
#include "engine/core/world_api.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/services/object_pool.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/core/global_variables.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/enemies/enemy_movement.h"

namespace game {

namespace {

// Kill distance of a fresh enemy until its size is known, squared units.
constexpr float kDefaultDistanceToKill = 0.75f;

// The shared settings if they exist already; never creates them.
GlobalVariables* SettingsIfAny() {
  eng::World* world = eng::World::Current();
  GameGlobal* global = world ? world->FindService<GameGlobal>() : nullptr;
  return global ? global->global.get() : nullptr;
}

}  // namespace

EnemyData* EnemyController::Data() const { return GetComponent<EnemyData>(); }

void EnemyController::OnEnable() {
  // Each activation, pool reuse included, restores a whole, visible enemy.
  if (eng::Entity* body = GR.get()) body->SetActive(true);
  if (eng::Collider* c = coll.get()) c->SetEnabled(true);
  if (eng::Entity* death = particle.get()) death->SetActive(false);
  if (EnemyMovement* m = movement.get()) m->Disable(false);
  life = MaxLife;
  // The fixed distance holds only until the size is known: set after it, it
  // would give every enemy the pool hands out again the same reach, whatever
  // its size.
  if (EnemyData* d = Data()) d->data.distanceToKill = kDefaultDistanceToKill;
  if (mesh) {
    if (SettingsIfAny())
      UpdateGR();
    else
      StartSequence(UpdateGRWhenSettingsExist());
  }
}

void EnemyController::ScaleLife(float factor) {
  if (!lifeKnown_) {
    if (factor == 1) return;  // never scaled: nothing to undo
    templateLife_ = MaxLife;
    lifeKnown_ = true;
  }
  constexpr float kLeastLife = 0.01f;
  MaxLife = std::max(templateLife_ * factor, kLeastLife);
  life = MaxLife;
  if (mesh && SettingsIfAny()) UpdateGR();
}

eng::Sequence EnemyController::UpdateGRWhenSettingsExist() {
  co_await eng::Until([] { return SettingsIfAny() != nullptr; });
  UpdateGR();
}

void EnemyController::Start() {
  if (life < 0) life = 1;
  if (mesh) UpdateGR();
  // The death effect and the state markers wait hidden until a kill or a
  // blast in the middle of a fight; what their first showing needs is taken
  // now.
  EnemyData* d = Data();
  for (eng::Entity* effect : {particle.get(), d ? d->data.freezePart.get() : nullptr,
                              d ? d->data.stunPart.get() : nullptr, d ? d->data.paralyzedPart.get() : nullptr}) {
    if (!effect) continue;
    effectSystems_.clear();
    effect->GetComponentsInChildren(effectSystems_, true);
    for (eng::ParticleSystem* ps : effectSystems_) ps->Prepare();
  }
}

void EnemyController::OnDestroy() {
  if (EnemyData* d = Data())
    if (d->registered() && EnemyManager::instance) EnemyManager::instance->Forget(*d);
}

bool EnemyController::CanBeHitBy(const std::string& id) const {
  return std::find(canHit.begin(), canHit.end(), id) != canHit.end();
}

void EnemyController::ReceiveDamage(const std::string& id, float damage, eng::Vec3 hitPoint) {
  if (!CanBeHitBy(id)) return;
  if (life > 0) {
    life -= damage;
    UpdateLife();
  }
  ShowParticles(hitPoint);
}

void EnemyController::ReceiveDamage(const std::string& id, float damage) {
  if (!CanBeHitBy(id)) return;
  if (life > 0) {
    life -= damage;
    UpdateLife();
  }
}

void EnemyController::UpdateLife() {
  if (life <= 0) {
    EnemyData* d = Data();
    if (d) d->ClearStates();
    // The registry hears this first and takes the enemy off its list.
    EventManager::instance().InvokeEvent(ev::kEnemyDie, d ? d->data.id : std::string());
    if (eng::Entity* body = GR.get()) body->SetActive(false);
    if (eng::Collider* c = coll.get()) c->SetEnabled(false);
    if (eng::Entity* death = particle.get()) death->SetActive(true);
    if (EnemyMovement* m = movement.get()) m->Disable(true);
  } else if (mesh) {
    UpdateGR();
  }
}

void EnemyController::UpdateGR() {
  GlobalVariables* settings = GameGlobal::Instance().global.get();
  if (!settings) return;
  const float t = (life - 1) / GlobalVariables::maxLife;
  const float s = GlobalVariables::scaleFactor * settings->enemyScale.Evaluate(t) + scaleBase;
  transform().SetLocalScale({s, s, s});
  // This enemy's own copy of the material: the shared one colours every zombie.
  if (eng::MeshRenderer* body = mesh.get()) body->material().SetColor(settings->enemyGradient.Evaluate(1 - t));
  if (EnemyData* d = Data()) d->data.distanceToKill = 0.75f * s * s;
}

eng::Color EnemyController::BodyColor() const {
  eng::MeshRenderer* body = mesh.get();
  return body ? body->renderMaterial()->color : eng::Color::white();
}

void EnemyController::ShowParticles(eng::Vec3 hitPoint) {
  if (onHit.empty()) return;
  const float now = world().time().time;
  if (now - currentTime > hitTimeOut) {
    currentTime = now;
    // From the pool: hits come several times a second all through a fight,
    // and a new copy of the effect each time would allocate in every frame.
    // The effect goes back to the pool once its sparks have died.
    eng::ObjectPool& pool = world().Service<eng::ObjectPool>();
    if (eng::Entity* effect = pool.Spawn(onHit, hitPoint, eng::Quat::identity())) {
      eng::Vec3 away = transform().position() - hitPoint;
      away.y = 0;
      if (away.sqrMagnitude() > 1e-12f) effect->transform().SetForward(away);
      const eng::Color color = BodyColor();
      effectSystems_.clear();
      effect->GetComponentsInChildren(effectSystems_, true);
      for (eng::ParticleSystem* ps : effectSystems_) ps->main.startColor = color;
    }
  }
  if (EnemyMovement* m = movement.get()) m->OnHit(hitPoint);
}

void EnemyController::Reflect(eng::Fields<EnemyController>& f) {
  f.Field("MaxLife", &EnemyController::MaxLife)
      .Check(eng::Positive, "must be above 0")
      .Field("scaleBase", &EnemyController::scaleBase)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("mesh", &EnemyController::mesh)
      .Field("canHit", &EnemyController::canHit)
      .Field("onHit", &EnemyController::onHit)
      .Field("movement", &EnemyController::movement)
      .Field("hitTimeOut", &EnemyController::hitTimeOut)
      .Check(eng::NonNegative, "must be 0 or more")
      .Field("GR", &EnemyController::GR)
      .Field("coll", &EnemyController::coll)
      .Field("particle", &EnemyController::particle);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::EnemyController)
namespace {
// Hit relays pass (id, damage, point); the form without a point serves code.
[[maybe_unused]] const bool kReceiveDamageBound = eng::RegisterMethod<game::EnemyController>(
    game::EnemyController::kTypeName, "ReceiveDamage",
    static_cast<void (game::EnemyController::*)(const std::string&, float, eng::Vec3)>(
        &game::EnemyController::ReceiveDamage));
}  // namespace
