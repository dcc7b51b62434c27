#pragma once
// WavWriter: 16-bit PCM WAV written as it goes; Close fills in the header's
// lengths. Samples are floats, clamped to -1..1 (a mix louder than full scale
// clips rather than wraps round).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace eng {

class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates (or truncates) `path`. False with "<path>: <why>" in `error`.
  bool Open(const std::string& path, int channels, int rate, std::string* error);
  // Appends `frames` interleaved frames. Allocates nothing. A failure is kept
  // and reported by Close.
  void Write(const float* samples, size_t frames);
  // Writes the lengths and closes. False, with the first fault, if any write
  // failed or the sound no longer fits a WAV file's 4 GB.
  bool Close(std::string* error);

  bool isOpen() const { return file_ != nullptr; }
  uint64_t frames() const { return frames_; }

 private:
  bool WriteHeader();
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string fault_;
  int channels_ = 0;
  int rate_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace eng
