#pragma once
// PointerRouter: hands fingers to widgets before the game sees them. Runs at
// FrameStage::Input, right after the raw input was read. A finger that goes
// down on a raycast-target graphic is hit-tested against every canvas,
// topmost first; the widget under it (or the nearest parent that handles
// pointers) gets pointer down, and when the graphic blocks the pointer the
// finger is claimed, so the game's touch list never shows it. Where no widget
// is hit the finger stays the game's. While the finger moves the widget gets
// pointer drags; when it lifts, pointer up, and a click if the finger is
// still over it.
//
// While a screen overlay captures the pointer, every finger is claimed and
// each new one goes to the overlay; no widget is pressed.
//
// Only the first finger presses widgets; other fingers landing on a blocking
// graphic are still kept from the game, but press nothing.
#include <cstdint>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace eng {

class World;
class Graphic;
class PointerHandler;

class PointerRouter {
 public:
  // The topmost active raycast-target graphic at a window point, or null.
  Graphic* Raycast(World& world, Vec2 screenPoint);
  // One frame of routing; the hook calls it, tests may too.
  void Route(World& world);

  bool installed() const { return hookId_ != 0; }
  // The entity whose handlers the first finger pressed; empty when none.
  Entity* pressed() const { return press_.target.get(); }

 private:
  friend void InstallPointerRouting(World& world);
  struct Press {
    bool active = false;
    int fingerId = 0;
    Vec2 position;
    Ref<Entity> target;  // may be empty: a finger on a panel with no handler
  };

  void Release(World& world, Vec2 position);
  // The pressing finger moved: its widget's handlers hear where to.
  void Drag(Vec2 position);
  // True when an overlay captures the pointer and took this frame's fingers.
  bool RouteToOverlay(World& world);
  // Enabled pointer handlers on the nearest entity at or above the graphic's
  // that has any; that entity is returned.
  Entity* FindHandlers(Graphic& graphic, std::vector<PointerHandler*>& out) const;

  Press press_;
  uint64_t hookId_ = 0;
  std::vector<Graphic*> graphics_;
  std::vector<PointerHandler*> handlers_;
};

// Hooks the router into the World's frame once; more calls change nothing.
// Every Canvas calls it when it wakes, so apps rarely need to.
void InstallPointerRouting(World& world);

}  // namespace eng
