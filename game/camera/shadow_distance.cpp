/*
 * Copies the configured distance into the world's render settings on Awake; changing the field
 * afterwards has no effect by itself.
 */
#include "game/camera/shadow_distance.h"

#include "engine/core/world_api.h"
#include "engine/render/render_settings.h"

namespace game {

void ShadowDistance::Awake() {
  world().Service<eng::RenderSettings>().shadowDistance = shadowDistance;
}

void ShadowDistance::Reflect(eng::Fields<ShadowDistance>& f) {
  f.Field("shadowDistance", &ShadowDistance::shadowDistance);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::ShadowDistance)
