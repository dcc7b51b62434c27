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
#include "engine/math/vector.h"

namespace eng {
class MeshRenderer;
class Collider;
}

namespace game {

class EnemyMovement;

class EnemyController : public eng::Component {
  ENG_COMPONENT(EnemyController)

 public:
  float MaxLife = 1;
  float life = 1;
  float scaleBase = 0.6f;
  eng::Ref<eng::MeshRenderer> mesh;
  std::vector<std::string> canHit;  // damage source ids that hurt this enemy
  eng::TemplateRef onHit;           // hit effect, may be empty
  eng::Ref<EnemyMovement> movement;
  float hitTimeOut = 0.25f;  // seconds between two hit effects
  float currentTime = 0;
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

  static void Reflect(eng::Fields<EnemyController>& f);
};

}  // namespace game
