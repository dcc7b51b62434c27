#pragma once
// The trigonometry of float game state, in one place. The C libraries'
// float versions round their last bit differently from one another: glibc on
// the desktop and musl in the browser build part ways in about one call of a
// hundred for sin, more for atan2 and acos, and one such bit in a bone's turn
// or a spawn's angle grows, thousands of frames later, into a different game.
// Working in double and rounding once makes the two agree (no difference in
// eight million sampled arguments), but it also moves the desktop's own game
// by that bit, which a piled-up horde's timing (and its allocation test)
// notices; until that is taken on, these are the C library's float versions.
#include <cmath>

namespace eng {

inline float Sin(float x) { return std::sin(x); }
inline float Cos(float x) { return std::cos(x); }
inline float Tan(float x) { return std::tan(x); }
inline float Asin(float x) { return std::asin(x); }
inline float Acos(float x) { return std::acos(x); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }

}  // namespace eng
