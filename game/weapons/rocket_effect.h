#pragma once
// RocketEffect: area damage. Explode shows the blast effect on the ground
// below a point and damages every live enemy within `radious` of it, nearest
// first, without hit effects. Its parameters match the hit relays' event.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/assets/template_ref.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace game {

class RocketEffect : public eng::Component {
  ENG_COMPONENT(RocketEffect)

 public:
  float radious = 3;  // units
  float damage = 1;   // to each enemy in the blast
  eng::TemplateRef particles;  // blast effect, from the object pool

  // `value` (the relay's damage) is not used: the blast deals `damage`.
  void Explode(const std::string& id, float value, eng::Vec3 position);

  static void Reflect(eng::Fields<RocketEffect>& f);
};

}  // namespace game
