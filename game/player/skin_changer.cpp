/*
 * Binds a data-only component's mesh reference and number to named fields and registers it.
 */
#include "game/player/skin_changer.h"

#include "engine/render/components/mesh_renderer.h"

namespace game {

void SkinChanger::Reflect(eng::Fields<SkinChanger>& f) {
  f.Field("mesh", &SkinChanger::mesh).Field("i", &SkinChanger::i);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::SkinChanger)
