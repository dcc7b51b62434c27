#pragma once
// ScreenOverlay: something the engine draws over every canvas and that may
// take the pointer away from them (a full-screen video, a system banner). It
// is not a widget: it lays itself out in window pixels and keeps its own
// state. Overlays register with the World's ScreenOverlays service; the
// canvas draw list paints them after all canvases, in the order they were
// added, and while any of them captures the pointer the pointer router hands
// it every new finger and lets neither widgets nor the game see any finger.
#include <vector>

#include "engine/math/vector.h"

namespace eng {

struct CanvasDrawList;

class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  // Appends this frame's picture; `screen` is the window size in pixels.
  virtual void AppendTo(CanvasDrawList& list, Vec2 screen) const = 0;
  virtual bool capturesPointer() const { return false; }
  // A finger went down at a window point while this overlay captures.
  virtual void OnPointerDown(Vec2 /*screenPoint*/) {}
};

class ScreenOverlays {
 public:
  void Add(ScreenOverlay& overlay);  // adding twice keeps one entry
  void Remove(ScreenOverlay& overlay);
  const std::vector<ScreenOverlay*>& all() const { return overlays_; }
  // The last added overlay that captures the pointer, or null.
  ScreenOverlay* capturing() const;

 private:
  std::vector<ScreenOverlay*> overlays_;
};

}  // namespace eng
