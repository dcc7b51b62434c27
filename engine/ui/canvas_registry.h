#pragma once
// CanvasRegistry: the canvases that are enabled and active in one World, kept
// by the canvases themselves (added when enabled, removed when disabled, which
// always happens before a destroy). The pointer router and the draw list walk
// it instead of every entity of the World, so a crowded 3D scene costs the UI
// nothing.
#include <vector>

namespace eng {

class Canvas;
class Component;
class Graphic;

class CanvasRegistry {
 public:
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  const std::vector<Canvas*>& canvases() const { return canvases_; }

  // Every active, enabled graphic in painting order: root canvases by
  // sortingOrder (then the order they were enabled in), inside a canvas in
  // hierarchy order with later siblings on top. The last one is the topmost.
  void CollectGraphics(std::vector<Graphic*>& out) const;
  // What the canvases paint, in the same order: the graphics and, among
  // them, the enabled particle systems on widgets (see canvas_space.h).
  void CollectPainters(std::vector<const Component*>& out) const;

 private:
  // Root canvases by sortingOrder, equal orders as registered, into sorted_.
  void SortRoots() const;

  std::vector<Canvas*> canvases_;
  mutable std::vector<Canvas*> sorted_;
};

}  // namespace eng
