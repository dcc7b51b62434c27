#pragma once
// The bridge from the World to the renderer: fills the plain frame
// description (RenderList) from the components — the main camera, the first
// light, every enabled MeshRenderer on an active entity with its world
// matrix, the particle systems and the canvas. It needs no GL, so headless
// runs and tests can look at exactly what would be drawn.
//
// Pointers in the list point into the World's components and materials; draw
// the list before the World changes again.
namespace eng {

class World;
struct RenderList;

// Refills `list` for a frame of width x height pixels, keeping every buffer's
// capacity, so a list kept across frames stops allocating. Without a camera
// the frame looks along +z from the origin; without a light the default sun
// shines.
void BuildRenderList(World& world, int width, int height, RenderList& list);

}  // namespace eng
