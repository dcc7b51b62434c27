#pragma once
// EnemyController: an enemy's life, the damage sources that may hurt it, its
// look (size and colour follow its life) and its death ("EnemyDie" with its
// id; the body hides and the entity stays in place until the stage ends).
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/assets/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace eng {
class MeshRenderer;
class Collider;
class ParticleSystem;
}

namespace game {

class EnemyData;
class EnemyMovement;

class EnemyController : public eng::Component {
  ENG_COMPONENT(EnemyController)

 public:
  float MaxLife = 1;
  float life = 1;
  float scaleBase = 0.6f;
  eng::Ref<eng::MeshRenderer> mesh;  // body; its own material copy takes the colour
  std::vector<std::string> canHit;   // damage source ids that hurt this enemy
  eng::TemplateRef onHit;            // hit effect from the object pool, may be empty
  eng::Ref<EnemyMovement> movement;  // may be empty: the enemy stands still
  float hitTimeOut = 0.25f;          // seconds between two hit effects
  float currentTime = 0;             // game time of the last hit effect
  eng::Ref<eng::Entity> GR;
  eng::Ref<eng::Collider> coll;
  eng::Ref<eng::Entity> particle;

  // With a hit effect at `hitPoint`; bound to hit relays by templates.
  void ReceiveDamage(const std::string& id, float damage, eng::Vec3 hitPoint);
  // Without a hit effect (blasts, abilities, pets).
  void ReceiveDamage(const std::string& id, float damage);
  virtual void UpdateLife();
  void UpdateGR();
  void ShowParticles(eng::Vec3 hitPoint);
  bool CanBeHitBy(const std::string& id) const;
  // The level's life: `factor` times the template's MaxLife (the value it
  // had when first scaled, so a pooled enemy is never scaled twice), and the
  // enemy whole at it. A factor of 0 leaves the least life: one hit kills.
  void ScaleLife(float factor);

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  static void Reflect(eng::Fields<EnemyController>& f);

 private:
  eng::Sequence UpdateGRWhenSettingsExist();
  float templateLife_ = 0;
  bool lifeKnown_ = false;  // templateLife_ was taken
  // The body's colour now (white without a body).
  eng::Color BodyColor() const;
  EnemyData* Data() const;

  std::vector<eng::ParticleSystem*> effectSystems_;  // kept, so a hit effect allocates nothing
};

}  // namespace game
