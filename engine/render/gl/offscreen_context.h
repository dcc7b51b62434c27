#pragma once
// An OpenGL 3.3 core context with no window and no X server: EGL on Mesa's
// surfaceless platform, drawing into a framebuffer object of a chosen size.
// Used for --screenshot and by the tests. It owns the EGL display, context and
// framebuffer, and keeps its framebuffer bound while current.
//
// Failures (no EGL, no surfaceless platform, no GL 3.3) come back as text from
// Create; nothing throws or aborts.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class OffscreenContext {
 public:
  OffscreenContext() = default;
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Empty on success, otherwise one sentence saying what is missing. Leaves
  // the context current with its framebuffer bound.
  std::string Create(int width, int height);
  bool valid() const { return context_ != nullptr && fbo_ != 0; }
  // Sizes below 1 become 1.
  void Resize(int width, int height);
  void MakeCurrent();
  void Destroy();

  int width() const { return width_; }
  int height() const { return height_; }
  // RGBA8, top row first (as images are stored), width * height * 4 bytes.
  std::vector<uint8_t> ReadPixels() const;
  // Logs an error naming the file when it cannot be written.
  bool WritePng(const std::string& path) const;

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace eng
