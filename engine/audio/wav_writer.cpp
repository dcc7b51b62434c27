/*
 * Streams float samples to disk as 16-bit WAV. Open writes a header with zero lengths to hold its
 * place, Write converts and appends blocks while counting frames, and Close goes back to rewrite
 * the header from that count. The first fault during writing is kept in fault_, makes later Writes
 * do nothing and comes out of Close.
 */
#include "engine/audio/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

// 12 bytes of RIFF header, 24 of fmt chunk, 8 of data chunk header.
constexpr uint32_t kHeaderBytes = 44;
// The RIFF length field counts everything after its first 8 bytes.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - (kHeaderBytes - 8);

void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v & 0xFFFFu);
  Put16(p + 2, v >> 16);
}

}  // namespace

WavWriter::~WavWriter() {
  // A fault found here is not reported; call Close directly to learn of one.
  if (file_) Close(nullptr);
}

bool WavWriter::Open(const std::string& path, int channels, int rate, std::string* error) {
  if (file_) Close(nullptr);
  path_ = path;
  fault_.clear();
  channels_ = std::max(channels, 1);
  rate_ = std::max(rate, 1);
  frames_ = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    if (error) *error = path + ": cannot write the sound file (" + std::strerror(errno) + ")";
    return false;
  }
  if (!WriteHeader()) {
    if (error) *error = path + ": cannot write the sound file (" + std::strerror(errno) + ")";
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  return true;
}

// Leaves the position at the end of the file, so that samples written next are appended. 100
// stereo frames give a data length of 400 and a RIFF length of 436.
bool WavWriter::WriteHeader() {
  const uint64_t dataBytes = std::min<uint64_t>(frames_ * 2u * static_cast<uint64_t>(channels_),
                                                kMaxDataBytes);
  uint8_t h[kHeaderBytes];
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, static_cast<uint32_t>(dataBytes + kHeaderBytes - 8));
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);  // PCM
  Put16(h + 22, static_cast<uint32_t>(channels_));
  Put32(h + 24, static_cast<uint32_t>(rate_));
  Put32(h + 28, static_cast<uint32_t>(rate_) * 2u * static_cast<uint32_t>(channels_));
  Put16(h + 32, 2u * static_cast<uint32_t>(channels_));
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, static_cast<uint32_t>(dataBytes));
  return std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h, 1, sizeof h, file_) == sizeof h &&
         std::fseek(file_, 0, SEEK_END) == 0;
}

void WavWriter::Write(const float* samples, size_t frames) {
  if (!file_ || !fault_.empty() || frames == 0) return;
  const uint64_t bytesPerFrame = 2u * static_cast<uint64_t>(channels_);
  // A call that does not fit is refused whole, before any of it is written.
  if ((frames_ + frames) * bytesPerFrame > kMaxDataBytes) {
    fault_ = "the sound is too long for a WAV file (4 GB)";
    return;
  }
  uint8_t chunk[4096];
  size_t total = frames * static_cast<size_t>(channels_);
  while (total > 0) {
    const size_t n = std::min(total, sizeof chunk / 2);
    for (size_t i = 0; i < n; ++i) {
      const float s = samples[i];
      const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
      // Scaled by 32767, as 32768 would push 1.0 out of the int16 range.
      const auto v = static_cast<int16_t>(std::lround(c * 32767.0f));
      Put16(chunk + 2 * i, static_cast<uint16_t>(v));
    }
    if (std::fwrite(chunk, 2, n, file_) != n) {
      fault_ = std::string("write failed (") + std::strerror(errno) + ")";
      return;
    }
    samples += n;
    total -= n;
  }
  frames_ += frames;
}

bool WavWriter::Close(std::string* error) {
  if (!file_) return true;
  if (fault_.empty() && !WriteHeader())
    fault_ = std::string("write failed (") + std::strerror(errno) + ")";
  // fclose flushes what stdio still buffers, so a full disk may show only here; it runs even after
  // an earlier fault, to release the file.
  if (std::fclose(file_) != 0 && fault_.empty())
    fault_ = std::string("write failed (") + std::strerror(errno) + ")";
  file_ = nullptr;
  if (fault_.empty()) return true;
  if (error) *error = path_ + ": " + fault_;
  return false;
}

}  // namespace eng
