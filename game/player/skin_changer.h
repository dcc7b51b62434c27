#pragma once
// SkinChanger: names a character's body mesh and a skin number; it has no
// behaviour (skins are separate character templates).
#include <cstdint>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class MeshRenderer;
}

namespace game {

class SkinChanger : public eng::Component {
  ENG_COMPONENT(SkinChanger)

 public:
  eng::Ref<eng::MeshRenderer> mesh;
  int32_t i = 0;

  static void Reflect(eng::Fields<SkinChanger>& f);
};

}  // namespace game
