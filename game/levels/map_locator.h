#pragma once
// MapLocator: places an entity under a configured parent at the world origin.
#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace game {

class MapLocator : public eng::Component {
  ENG_COMPONENT(MapLocator)

 public:
  eng::Ref<eng::Transform> target;

  // Bound in scenes.
  void Locate(eng::Entity* go) {
    if (!go) return;
    go->transform().SetParent(target.get());
    go->transform().SetPosition({0, 0, 0});
  }

  static void Reflect(eng::Fields<MapLocator>& f) { f.Field("target", &MapLocator::target); }
};

}  // namespace game
