/*
 * Schedules one layout pass a frame's time after each enable; an entity without a layout group is
 * skipped and not counted.
 */
#include "game/core/layout_fit.h"

#include "engine/core/entity.h"
#include "engine/core/world_api.h"
#include "engine/ui/layout_group.h"

namespace game {

void LayoutFit::OnEnable() { Schedule(&LayoutFit::Fit, world().time().deltaTime); }

void LayoutFit::Fit() {
  auto* group = GetComponent<eng::LayoutGroup>();
  if (!group) return;
  group->LayoutNow();
  ++fits;
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::LayoutFit)
