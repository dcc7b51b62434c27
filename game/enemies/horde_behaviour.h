#pragma once
// HordeBehaviour: a horde member's warning time. Fresh from the pool it shows
// only its warning marker on the ground, unseen, not solid and unknown to the
// enemy registry; `timeToShow` seconds later it appears, starts to move and
// registers like any enemy. A member disabled or left over when the stage
// ends before then never appears (the stage's end returns it to the pool).
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace eng {
class Collider;
}

namespace game {

class HordeBehaviour final : public eng::Component {
  ENG_COMPONENT(HordeBehaviour)

 public:
  eng::Ref<eng::Collider> c;
  eng::Ref<eng::Entity> Alert;  // the warning marker
  eng::Ref<eng::Entity> mesh;   // the member's body, built of several renderers
  float timeToShow = 1.5f;      // seconds of warning
  std::string warningSound;     // effect as the warning shows

  void Show();
  bool warning() const { return warning_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(eng::Fields<HordeBehaviour>& f);

 private:
  void StageEnd();
  bool warning_ = false;
};

}  // namespace game
