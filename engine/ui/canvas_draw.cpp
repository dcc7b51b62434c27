#include "engine/ui/canvas_draw.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/render/canvas_draw_list.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/graphic.h"

namespace eng {
namespace {

// Reused between frames so a steady UI stops allocating.
struct DrawScratch {
  std::vector<Graphic*> graphics;
};

}  // namespace

void BuildCanvasDrawList(World& world, CanvasDrawList& list) {
  auto* registry = world.FindService<CanvasRegistry>();
  if (!registry) return;
  auto& scratch = world.Service<DrawScratch>();
  scratch.graphics.clear();
  registry->CollectGraphics(scratch.graphics);
  for (const Graphic* g : scratch.graphics) g->AppendTo(list);
}

}  // namespace eng
