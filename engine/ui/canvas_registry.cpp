#include "engine/ui/canvas_registry.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace eng {
namespace {

// Calls take(component) for every enabled component of the active subtree.
template <class Take>
void VisitSubtree(const Entity& entity, Take& take) {
  if (!entity.activeInHierarchy()) return;
  // A switched-off nested canvas hides its part of the tree.
  if (const Canvas* nested = entity.GetComponent<Canvas>(); nested && !nested->enabled()) return;
  for (const auto& c : entity.components())
    if (c->enabled()) take(c.get());
  for (Transform* child : entity.transform().children()) VisitSubtree(child->entity(), take);
}

}  // namespace

void CanvasRegistry::Add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.push_back(&canvas);
}

void CanvasRegistry::Remove(Canvas& canvas) { std::erase(canvases_, &canvas); }

void CanvasRegistry::SortRoots() const {
  // Each canvas goes in after those of its order or lower, which keeps equal
  // orders as registered; std::stable_sort would take a buffer from the heap
  // every frame.
  sorted_.clear();
  for (Canvas* c : canvases_)
    if (c->isRootCanvas())
      sorted_.insert(std::upper_bound(sorted_.begin(), sorted_.end(), c,
                                      [](const Canvas* a, const Canvas* b) {
                                        return a->sortingOrder < b->sortingOrder;
                                      }),
                     c);
}

void CanvasRegistry::CollectGraphics(std::vector<Graphic*>& out) const {
  SortRoots();
  auto take = [&out](Component* c) {
    if (auto* g = dynamic_cast<Graphic*>(c)) out.push_back(g);
  };
  for (Canvas* c : sorted_) VisitSubtree(c->entity(), take);
}

void CanvasRegistry::CollectPainters(std::vector<const Component*>& out) const {
  SortRoots();
  auto take = [&out](Component* c) {
    if (dynamic_cast<Graphic*>(c) || dynamic_cast<ParticleSystem*>(c)) out.push_back(c);
  };
  for (Canvas* c : sorted_) VisitSubtree(c->entity(), take);
}

}  // namespace eng
