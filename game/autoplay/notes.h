#pragma once
// The built-in players' log: each change of what one is doing is one info
// line starting "autoplay:", with the frame about to run, so a failing run
// can be read.
#include <string>

#include "engine/math/vector.h"

namespace game {

void AutoplayNote(int frame, const std::string& detail);

// "(x, z)" to one decimal: a place on the ground.
std::string NotePoint(eng::Vec3 p);
// "(x, y)" in whole pixels.
std::string NotePixel(eng::Vec2 p);

// `v` on the ground plane (y dropped).
inline eng::Vec3 Flat(eng::Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace game
