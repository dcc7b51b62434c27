/*
 * Formats the built-in players' log lines and the coordinates quoted in them.
 */
#include "game/autoplay/notes.h"

#include <cstdio>

#include "engine/core/log.h"

namespace game {

void AutoplayNote(int frame, const std::string& detail) {
  eng::Log::Info("autoplay: frame " + std::to_string(frame) + ": " + detail);
}

std::string NotePoint(eng::Vec3 p) {
  char text[64];
  // A point (1.26, 9, -3) gives "(1.3, -3.0)". Output is cut at 63 characters, so huge coordinates
  // cannot overrun the buffer.
  std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.z));
  return text;
}

std::string NotePixel(eng::Vec2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
  return text;
}

}  // namespace game
