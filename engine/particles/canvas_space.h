#pragma once
// Particle systems on a canvas. A system whose entity carries a RectTransform
// under a Canvas is a 2D effect of that canvas: it simulates in canvas units
// and is drawn with the canvas, over the 3D view, at its place in the
// canvas's painting order (never in the 3D pass). Its "world" simulation space
// is the canvas's own local space (origin at the canvas centre, y up); its
// local space is its rect's (origin at the pivot, the rect's scale applied).
// Widgets are never rotated, so neither space turns.
#include "engine/math/matrix.h"
#include "engine/math/vector.h"
#include "engine/ui/rect_frame.h"

namespace eng {

class Component;
class Transform;
struct CanvasDrawList;
class ParticleSystem;

struct CanvasSpace {
  RectFrame canvas;     // canvas units (origin at its centre) to window pixels
  Mat4 localToCanvas;   // the rect's local units to canvas units
};

// The canvas space of the component's entity; false when the entity is no
// widget of a canvas (then `out` is left as it was).
bool FindCanvasSpace(const Component& component, CanvasSpace& out);

// Where a transform stands in canvas units: a widget's pivot, measured
// through the window; any other transform's position read as canvas units.
Vec3 CanvasPointOf(const Transform& target, const CanvasSpace& space);

// Appends the live particles of a canvas system as quads, in window pixels,
// with over-lifetime size and colour applied. Nothing for a system off the
// canvas or without particles.
void AppendCanvasParticles(const ParticleSystem& system, CanvasDrawList& list);

}  // namespace eng
