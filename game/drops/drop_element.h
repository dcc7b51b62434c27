#pragma once
// DropElement: a coin left in the world by a killed enemy. One physics step
// plus one frame after it appears it is collected (it raises
// "ShowParticleDrop" with its world position and goes), unless it has been
// marked inside first; a drop marked inside waits for its trigger reaction
// or for "PlayerDead", so every coin left on the map still counts.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"

namespace game {

class DropElement : public eng::Component {
  ENG_COMPONENT(DropElement)

 public:
  std::string dropId;   // a label for the content; no behaviour reads it
  bool inside = false;  // stays in the world instead of turning into a burst

  // Trigger reactions of the drop template.
  void Inside();
  void ShowParticle();

  void ToParticle();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(eng::Fields<DropElement>& f);

 private:
  std::string payload_;
};

}  // namespace game
