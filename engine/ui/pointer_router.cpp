#include "engine/ui/pointer_router.h"

#include <algorithm>

#include "engine/core/world_api.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/screen_overlay.h"

namespace eng {
namespace {

void HandlersOn(Entity& entity, std::vector<PointerHandler*>& out) {
  for (const auto& c : entity.components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled())
      out.push_back(h);
}

}  // namespace

Graphic* PointerRouter::Raycast(World& world, Vec2 screenPoint) {
  graphics_.clear();
  world.Service<CanvasRegistry>().CollectGraphics(graphics_);
  for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it)
    if ((*it)->raycastTarget && (*it)->Raycast(screenPoint)) return *it;
  return nullptr;
}

Entity* PointerRouter::FindHandlers(Graphic& graphic, std::vector<PointerHandler*>& out) const {
  out.clear();
  for (Transform* t = &graphic.transform(); t; t = t->parent()) {
    HandlersOn(t->entity(), out);
    if (!out.empty()) return &t->entity();
  }
  return nullptr;
}

void PointerRouter::Route(World& world) {
  Input& input = world.input();
  if (RouteToOverlay(world)) return;
  // Settle the finger already pressing before looking at new ones, so a
  // release and a new press in the same frame both count.
  if (press_.active) {
    const auto& touches = input.allTouches();
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const Touch& t) { return t.fingerId == press_.fingerId; });
    if (it == touches.end() || it->phase == TouchPhase::Ended ||
        it->phase == TouchPhase::Canceled) {
      Release(world, it == touches.end() ? press_.position : it->position);
    } else if (it->position != press_.position) {
      press_.position = it->position;
      Drag(it->position);
    }
  }

  const auto began = [](const Touch& t) { return t.phase == TouchPhase::Began; };
  if (std::none_of(input.allTouches().begin(), input.allTouches().end(), began)) return;
  // Copied: a handler may change the input (claims) while we walk it.
  const std::vector<Touch> touches = input.allTouches();
  for (const Touch& t : touches) {
    if (t.phase != TouchPhase::Began) continue;
    Graphic* hit = Raycast(world, t.position);
    if (!hit) continue;
    const bool blocks = hit->blocksPointer;
    if (press_.active) {
      if (blocks) input.ClaimTouch(t.fingerId);
      continue;
    }
    Entity* target = FindHandlers(*hit, handlers_);
    press_ = {true, t.fingerId, t.position, Ref<Entity>(target)};
    if (blocks) input.ClaimTouch(t.fingerId);
    const PointerEvent e{t.fingerId, t.position};
    // Copied: a handler may switch widgets on or off.
    const std::vector<PointerHandler*> pressed = handlers_;
    for (PointerHandler* h : pressed) h->OnPointerDown(e);
  }
}

bool PointerRouter::RouteToOverlay(World& world) {
  const auto* overlays = world.FindService<ScreenOverlays>();
  ScreenOverlay* overlay = overlays ? overlays->capturing() : nullptr;
  if (!overlay) return false;
  // A widget pressed before the overlay came up is let go without a click:
  // the finger that lifts is no longer pressing it.
  if (press_.active) {
    const Press press = press_;
    press_ = {};
    if (Entity* target = press.target.get()) {
      handlers_.clear();
      HandlersOn(*target, handlers_);
      const PointerEvent e{press.fingerId, press.position};
      const std::vector<PointerHandler*> released = handlers_;
      for (PointerHandler* h : released) h->OnPointerUp(e);
    }
  }
  Input& input = world.input();
  for (const Touch& t : input.allTouches()) {
    input.ClaimTouch(t.fingerId);
    if (t.phase == TouchPhase::Began) overlay->OnPointerDown(t.position);
  }
  return true;
}

void PointerRouter::Drag(Vec2 position) {
  Entity* target = press_.target.get();
  if (!target) return;
  handlers_.clear();
  HandlersOn(*target, handlers_);
  const PointerEvent e{press_.fingerId, position};
  // Walked in place, as a drag comes every frame: a handler may switch
  // widgets on or off but never calls back into the router, so the list
  // stays as it is while it is walked.
  for (PointerHandler* h : handlers_) h->OnPointerDrag(e);
}

void PointerRouter::Release(World& world, Vec2 position) {
  const Press press = press_;
  press_ = {};
  Entity* target = press.target.get();
  if (!target) return;
  const PointerEvent e{press.fingerId, position};
  std::vector<PointerHandler*> handlers;
  HandlersOn(*target, handlers);
  for (PointerHandler* h : handlers) h->OnPointerUp(e);

  // A click needs the finger to lift over the widget it pressed, and that
  // widget to be on top there.
  Graphic* hit = Raycast(world, position);
  if (!hit) return;
  Entity* under = FindHandlers(*hit, handlers_);
  if (under != target) return;
  handlers.clear();
  HandlersOn(*target, handlers);
  for (PointerHandler* h : handlers) h->OnPointerClick(e);
}

void InstallPointerRouting(World& world) {
  PointerRouter& router = world.Service<PointerRouter>();
  if (router.installed()) return;
  World* w = &world;
  router.hookId_ = world.AddFrameHook(FrameStage::Input, [w, &router] { router.Route(*w); });
}

}  // namespace eng

