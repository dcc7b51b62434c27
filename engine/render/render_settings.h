#pragma once
// Renderer settings of the platform. The World owns one and hands it to the
// backend; the frame description copies shadowDistance from it every frame.
#include <string>

namespace eng {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct RenderSettings {
  // Shadows are cast within this many units of the camera; 0 turns them off.
  float shadowDistance = 40;
  // Width and height of the shadow depth map in texels (usually 1024..4096).
  int shadowMapResolution = 2048;
  // TrueType font for all canvas text; a built-in bitmap font stands in when
  // it cannot be loaded.
  std::string fontPath = kDefaultFontPath;
  bool vsync = true;
};

}  // namespace eng
