/*
 * Measures frames on a steady clock, which never jumps back, and writes one line for each. Begin
 * must come before End, which takes both numbers from that start; a failed write is only
 * remembered in failed_ until Close reports it.
 */
#include "app/frame_times.h"

namespace app {

FrameTimes::~FrameTimes() {
  if (file_) std::fclose(file_);
}

bool FrameTimes::Open(const std::string& path, std::string& error) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = "cannot write the frame times " + path;
    return false;
  }
  path_ = path;
  opened_ = std::chrono::steady_clock::now();
  return true;
}

void FrameTimes::End() {
  if (!file_) return;
  using Ms = std::chrono::duration<double, std::milli>;
  const double work = Ms(std::chrono::steady_clock::now() - start_).count();
  const double began = Ms(start_ - opened_).count();
  if (std::fprintf(file_, "%.4f %.3f\n", work, began) < 0 || std::fflush(file_) != 0) failed_ = true;
}

bool FrameTimes::Close(std::string& error) {
  if (!file_) return true;
  // Closed even after a failed write, and cleared so the destructor doesn't close it again.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed_ || !closed) {
    error = "writing the frame times " + path_ + " failed";
    return false;
  }
  return true;
}

}  // namespace app
