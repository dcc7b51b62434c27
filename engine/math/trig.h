#pragma once
// The trigonometry of float game state. Each function works in double and
// rounds once to float. The C libraries' float versions round their last
// bit differently from one another (glibc on the desktop and musl in the
// browser build part ways in about one call of a hundred for sin, more for
// atan2 and acos), and one such bit in a bone's turn or a spawn's angle
// grows, thousands of frames later, into a different game. Their double
// versions, rounded to float, agree: the same seed then plays the same game
// on both.
#include <cmath>

namespace eng {

inline float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
inline float Tan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
inline float Asin(float x) { return static_cast<float>(std::asin(static_cast<double>(x))); }
inline float Acos(float x) { return static_cast<float>(std::acos(static_cast<double>(x))); }
inline float Atan2(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

}  // namespace eng
