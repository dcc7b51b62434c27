#pragma once
// --frame-times: one line a drawn frame, "WORK START": the milliseconds from
// its tick to its finished drawing, and when it began, in milliseconds since
// the file was opened (so the pace of the frames shows too). The window and
// the page write the same file, so their frames can be set side by side.
#include <chrono>
#include <cstdio>
#include <string>

namespace app {

class FrameTimes {
 public:
  FrameTimes() = default;
  FrameTimes(const FrameTimes&) = delete;
  FrameTimes& operator=(const FrameTimes&) = delete;
  ~FrameTimes();

  // False with `error` set when the file cannot be made.
  bool Open(const std::string& path, std::string& error);
  bool open() const { return file_ != nullptr; }
  void Begin() { start_ = std::chrono::steady_clock::now(); }
  // Each line is flushed, so a page (whose run never returns) can read the
  // file at any time.
  void End();
  // False with `error` set when a line could not be written.
  bool Close(std::string& error);

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
  std::chrono::steady_clock::time_point opened_{}, start_{};
};

}  // namespace app
