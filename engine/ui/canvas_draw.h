#pragma once
// Turns the World's canvases into the frame's 2D draw list (window pixels,
// origin bottom left): root canvases by sortingOrder, widgets in hierarchy
// order, later siblings on top (particle systems on widgets among them);
// then the screen overlays over everything.
// Needs no GL; the renderer paints the list.
namespace eng {

class World;
struct CanvasDrawList;

// Appends to `list` (it is not cleared first).
void BuildCanvasDrawList(World& world, CanvasDrawList& list);

}  // namespace eng
