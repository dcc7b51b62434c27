/*
 * Enrols each enabled light in the World's RenderRegistry and takes it out on disable, so MainOf
 * just reads the front of that list.
 */
#include "engine/render/components/light.h"

#include "engine/assets/component_registry.h"
#include "engine/core/world_api.h"
#include "engine/render/components/render_registry.h"

namespace eng {

void Light::Reflect(Fields<Light>& f) {
  f.Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("ambientColor", &Light::ambientColor)
      .Field("castShadows", &Light::castShadows);
}

Vec3 Light::direction() const { return transform().forward(); }

Light* Light::MainOf(const World& world) {
  const RenderRegistry* registry = world.FindService<RenderRegistry>();
  if (!registry || registry->lights().empty()) return nullptr;
  // Enable order decides: with A then B enabled, turning A off and on again leaves B, A, so B is
  // now the main light.
  return registry->lights().front();
}

void Light::OnEnable() { world().Service<RenderRegistry>().Add(*this); }

void Light::OnDisable() {
  if (auto* registry = world().FindService<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Light)
