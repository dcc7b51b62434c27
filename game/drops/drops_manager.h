#pragma once
// DropsManager: the coins of a stage, from the world to the coin counter. On
// "SpawnDrop" it places a 3D drop under itself; on "ShowParticleDrop" (a drop
// being collected) it shows a burst of coin particles on the HUD canvas at
// the drop's screen point, pulled towards the counter, with a haptic pulse.
// Each burst that has finished raises "AddProp" once, in the order the bursts
// were made, and is destroyed; the HUD turns that into one coin.
//
// The burst template must carry its particle system on a direct child of
// its root and must stop by itself; a template that does not is refused
// when the manager's file is read.
#include <string>
#include <vector>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace eng {
class Canvas;
class ParticleSystem;
class RectTransform;
}  // namespace eng

namespace game {

class DropsManager : public eng::Component {
  ENG_COMPONENT(DropsManager)

 public:
  eng::TemplateRef drop;    // the 3D drop; its root carries a DropElement
  eng::TemplateRef drop2D;  // the burst: a particle system on a child of its root
  eng::Ref<eng::Transform> to;         // the coin counter the particles fly to
  eng::Ref<eng::Canvas> canvas;        // the HUD canvas the bursts show on
  eng::Ref<eng::RectTransform> parent; // a marker of the canvas, moved to each new burst
  std::vector<eng::Ref<eng::ParticleSystem>> particles;  // the bursts in flight

  void SpawnDrop(const std::string& payload);
  void SpawnDrop2D(const std::string& payload);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  static void Reflect(eng::Fields<DropsManager>& f);
};

}  // namespace game
