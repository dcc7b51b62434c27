/*
 * Places particle systems on a UI canvas and turns their particles into screen quads.
 * FindCanvasSpace relates a widget's rect to its canvas, and the resulting CanvasSpace carries a
 * point from rect units to canvas units and on to window pixels. AppendCanvasParticles follows
 * that path for each live particle, while CanvasPointOf goes the other way for widgets, from
 * window pixels back to canvas units.
 */
#include "engine/particles/canvas_space.h"

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "engine/render/canvas_draw_list.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace eng {

bool FindCanvasSpace(const Component& component, CanvasSpace& out) {
  const auto* rect = component.GetComponent<RectTransform>();
  if (!rect) return false;
  const Canvas* canvas = rect->canvas();
  if (!canvas) return false;
  const RectFrame c = canvas->frame();
  const RectFrame r = rect->frame();
  // A canvas always has a positive scale; a rect squashed flat stays flat.
  const Vec3 scale{r.scale.x / c.scale.x, r.scale.y / c.scale.y, 1};
  // Both origins are in window pixels, so their difference is divided by the canvas scale. A rect
  // at x 500 on a canvas at x 400 with scale 2 lies 50 canvas units to the right.
  const Vec3 offset{(r.origin.x - c.origin.x) / c.scale.x, (r.origin.y - c.origin.y) / c.scale.y, 0};
  out.canvas = c;
  out.localToCanvas = Mat4::TRS(offset, Quat::identity(), scale);
  return true;
}

Vec3 CanvasPointOf(const Transform& target, const CanvasSpace& space) {
  if (const auto* rect = target.entity().GetComponent<RectTransform>()) {
    Vec2 local;
    space.canvas.ToLocal(rect->screenPosition(), local);
    return {local.x, local.y, 0};
  }
  return target.position();
}

void AppendCanvasParticles(const ParticleSystem& system, CanvasDrawList& list) {
  if (system.particleCount() == 0) return;
  CanvasSpace space;
  if (!FindCanvasSpace(system, space)) return;
  const bool local = system.main.simulationSpace == SimulationSpace::Local;
  const Material* material = system.material.get();
  const Texture* sprite = material ? material->GetTexture("_MainTex").get() : nullptr;
  // Without a material the quads are still drawn, untextured and in the particle's own colour.
  const Color tint = material ? material->color : Color::white();
  for (const ParticleSystem::Particle& p : system.particles()) {
    const Vec3 at = local ? space.localToCanvas.MultiplyPoint(p.position) : p.position;
    const Vec2 centre = space.canvas.ToScreen({at.x, at.y});
    // Only the canvas scale applies to size: 10 units at scale 2 give 20 pixels. The rect's own
    // scale moves local particles but does not resize them.
    const float w = system.CurrentSize(p) * space.canvas.scale.x;
    const float h = system.CurrentSize(p) * space.canvas.scale.y;
    CanvasQuad q;
    q.rect = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    q.color = system.CurrentColor(p) * tint;
    q.texture = sprite;
    list.Add(q);
  }
}

}  // namespace eng
