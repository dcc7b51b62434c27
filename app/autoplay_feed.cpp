// The built-in player's finger, fed into the input where the window's or a
// replay's touches would go, so a recording of it plays the same run again.
#include <array>

#include "app/runners.h"
#include "engine/core/world_api.h"
#include "engine/platform/input.h"
#include "game/autoplay/auto_player.h"

namespace app {

void BeforeFrame(RunContext& ctx) {
  if (!ctx.autoplay) return;
  eng::Input& input = ctx.world.input();
  const game::Finger finger = ctx.autoplay->Decide(ctx.world);
  const std::array<eng::RawTouch, 1> touch{eng::RawTouch{0, finger.position}};
  input.AssignTouches(finger.down ? std::span<const eng::RawTouch>(touch)
                                  : std::span<const eng::RawTouch>());
  // The real mouse is not the player while the built-in one plays.
  for (int button = 0; button < 3; ++button) input.SetMouseButton(button, false);
}

}  // namespace app
