#include "engine/ui/canvas_draw.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/render/canvas_draw_list.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/graphic.h"
#include "engine/platform/screen.h"
#include "engine/ui/screen_overlay.h"

namespace eng {
namespace {

// Reused between frames so a steady UI stops allocating.
struct DrawScratch {
  std::vector<Graphic*> graphics;
};

}  // namespace

void BuildCanvasDrawList(World& world, CanvasDrawList& list) {
  if (auto* registry = world.FindService<CanvasRegistry>()) {
    auto& scratch = world.Service<DrawScratch>();
    scratch.graphics.clear();
    registry->CollectGraphics(scratch.graphics);
    for (const Graphic* g : scratch.graphics) g->AppendTo(list);
  }
  if (const auto* overlays = world.FindService<ScreenOverlays>(); overlays && !overlays->all().empty()) {
    const Screen& screen = world.Service<Screen>();
    const Vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    for (const ScreenOverlay* o : overlays->all()) o->AppendTo(list, size);
  }
}

}  // namespace eng
