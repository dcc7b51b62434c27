/*
 * Gathers what the canvases paint from the CanvasRegistry and lets each painter append itself to
 * the list, then does the same for the screen overlays. Append order is paint order, so the
 * overlays must come last.
 */
#include "engine/ui/canvas_draw.h"

#include <vector>

#include "engine/core/world_api.h"
#include "engine/particles/canvas_space.h"
#include "engine/particles/particle_system.h"
#include "engine/render/canvas_draw_list.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/graphic.h"
#include "engine/platform/screen.h"
#include "engine/ui/screen_overlay.h"

namespace eng {
namespace {

// Reused between frames so a steady UI stops allocating.
struct DrawScratch {
  std::vector<const Component*> painters;
};

}  // namespace

void BuildCanvasDrawList(World& world, CanvasDrawList& list) {
  if (auto* registry = world.FindService<CanvasRegistry>()) {
    auto& scratch = world.Service<DrawScratch>();
    scratch.painters.clear();
    registry->CollectPainters(scratch.painters);
    for (const Component* c : scratch.painters) {
      // CollectPainters yields only graphics and particle systems, which is what makes the
      // static_cast below valid; another kind of painter would need its own branch first.
      if (const auto* g = dynamic_cast<const Graphic*>(c)) g->AppendTo(list);
      else AppendCanvasParticles(*static_cast<const ParticleSystem*>(c), list);
    }
  }
  if (const auto* overlays = world.FindService<ScreenOverlays>(); overlays && !overlays->all().empty()) {
    const Screen& screen = world.Service<Screen>();
    // This is the raw window size, not raised to 1 as in Canvas::screenSize().
    const Vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    for (const ScreenOverlay* o : overlays->all()) o->AppendTo(list, size);
  }
}

}  // namespace eng
