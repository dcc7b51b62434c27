#pragma once
// CameraNavigation: a top-down look-around rig for desktop use outside play
// (building maps). A middle-button drag pans the rig within a square around
// its parent, the scroll wheel raises and lowers it. The camera hangs below
// the rig, so moving the rig moves the view.
#include <cstdint>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace game {

class CameraNavigation : public eng::Component {
  ENG_COMPONENT(CameraNavigation)

 public:
  bool screenPanning = false;  // a middle-button drag is in progress
  eng::Ref<eng::Entity> target;  // the rig that is moved
  // Pan units per pixel; follows the height every frame.
  float mouseSensitivity = 0.1f;
  eng::Vec3 lastPosition;  // mouse position at the last pan step, pixels
  // Bound of the rig's local x and z, and of y (which may go 5 higher).
  float maxDistance = 20;
  float scrollSpeed = 0.05f;  // height change per unit of scroll
  int32_t defaultScroll = 20;  // lowest starting height
  int32_t minScroll = 5;
  int32_t maxScroll = 30;
  float distance = 0;  // current height of the rig

  void Start() override;
  void Update() override;

  static void Reflect(eng::Fields<CameraNavigation>& f);

 private:
  void Pan(eng::Transform& rig);
};

}  // namespace game
