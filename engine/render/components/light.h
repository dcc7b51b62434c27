#pragma once
// Light: the scene's directional light (sun). It shines along its entity's
// forward axis, so turning the entity turns the light; its ambient colour
// fills the shadowed sides. The frame uses the first enabled light.
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace eng {

template <class T>
class Fields;
class World;

class Light final : public Component {
  ENG_COMPONENT(Light)

 public:
  static void Reflect(Fields<Light>& f);

  Color color = Color::white();
  float intensity = 1;  // 0 turns the light (and its shadows) off
  Color ambientColor{0.35f, 0.35f, 0.4f, 1};
  bool castShadows = true;

  // The way the light travels: the entity's forward axis.
  Vec3 direction() const;

  // The first enabled light of `world`, or null.
  static Light* MainOf(const World& world);

  void OnEnable() override;
  void OnDisable() override;

};

}  // namespace eng
