// RIFF/WAVE decoding. Every length in the file is checked against the bytes
// actually there before it is used, so a truncated or hostile file gives an
// error, never a read past the buffer.
#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/audio_clip.h"

namespace eng {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
// Not a sample format itself: DecodeWav replaces it with the code in the sub-format field.
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Little-endian, built byte by byte, so neither alignment nor the host's byte order matters: 44 AC
// gives 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Turns one stored sample into a float within -1..1. It relies on DecodeWav's checks: the float
// path reads 4 bytes whatever `bits` says, and a width not listed is taken as 32.
float Sample(const uint8_t* p, uint16_t format, int bits) {
  if (format == kFormatFloat) {
    float f;
    std::memcpy(&f, p, 4);
    return std::isfinite(f) ? (f < -1 ? -1 : f > 1 ? 1 : f) : 0.0f;
  }
  switch (bits) {
    case 8:  // unsigned, 128 is silence
      return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
      // The signed cast matters: 0x8000 becomes -32768 and so -1, not +1.
      return static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
    case 24: {
      // The bytes fill the top of the word so that the shift back down copies the sign: FF FF FF
      // becomes 0xFFFFFF00, then -1 rather than 16777215.
      int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 |
                                       static_cast<uint32_t>(p[1]) << 16 |
                                       static_cast<uint32_t>(p[2]) << 24) >> 8;
      return static_cast<float>(v) / 8388608.0f;
    }
    default:  // 32
      return static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.0f;
  }
}

}  // namespace

std::shared_ptr<AudioClip> DecodeWav(const std::string& source, const uint8_t* data, size_t size,
                                     std::string* error, const std::string& clipName) {
  auto fail = [&](const std::string& what) -> std::shared_ptr<AudioClip> {
    if (error) *error = source + ": " + what;
    return nullptr;
  };
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return fail("not a WAV file (no RIFF/WAVE header)");

  const uint8_t* fmt = nullptr;
  uint32_t fmtSize = 0;
  const uint8_t* samples = nullptr;
  uint32_t samplesSize = 0;
  size_t pos = 12;
  // Chunks may come in either order, and of repeated ones the last counts. Fewer than 8 bytes left
  // over end the walk without an error; so does a missing final pad byte, which leaves pos one
  // past size.
  while (pos + 8 <= size) {
    const uint8_t* chunk = data + pos;
    const uint32_t chunkSize = U32(chunk + 4);
    // Subtracted, not added, so a huge chunkSize cannot wrap the sum; the loop condition keeps the
    // right side from going below zero.
    if (chunkSize > size - pos - 8)
      return fail("chunk \"" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                  "\" runs past the end of the file (truncated?)");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      fmt = chunk + 8;
      fmtSize = chunkSize;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      samples = chunk + 8;
      samplesSize = chunkSize;
    }
    // Chunks are padded to an even length.
    pos += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1u);
  }
  if (!fmt) return fail("no \"fmt \" chunk");
  if (fmtSize < 16) return fail("\"fmt \" chunk too short");
  if (!samples) return fail("no \"data\" chunk");

  uint16_t format = U16(fmt);
  const int channels = U16(fmt + 2);
  const uint32_t rate = U32(fmt + 4);
  const int blockAlign = U16(fmt + 12);
  const int bits = U16(fmt + 14);
  if (format == kFormatExtensible) {
    if (fmtSize < 26) return fail("extensible \"fmt \" chunk too short");
    format = U16(fmt + 24);  // first two bytes of the sub-format GUID
  }
  if (format != kFormatPcm && format != kFormatFloat)
    return fail("unsupported sample format " + std::to_string(format) +
                " (only PCM and 32-bit float)");
  if (channels < 1 || channels > kMaxAudioClipChannels)
    return fail("unsupported channel count " + std::to_string(channels));
  // Compared unsigned, so a rate above the int range is refused here and the later cast to int
  // keeps its value.
  if (rate < 1 || rate > static_cast<uint32_t>(kMaxAudioClipRate))
    return fail("bad sample rate " + std::to_string(rate));
  const bool bitsOk = format == kFormatFloat ? bits == 32
                                             : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!bitsOk) return fail("unsupported bits per sample " + std::to_string(bits));
  const int bytesPerSample = bits / 8;
  // Past this check blockAlign is at least 1, so the division below never divides by zero. 16-bit
  // stereo needs 2 * 2 = 4.
  if (blockAlign != channels * bytesPerSample)
    return fail("block align " + std::to_string(blockAlign) + " does not match " +
                std::to_string(channels) + " channels of " + std::to_string(bits) + " bits");

  // A trailing partial frame is dropped, as players do.
  const size_t frames = samplesSize / static_cast<size_t>(blockAlign);
  // With 10 data bytes and a blockAlign of 4, frames is 2 and out holds 4 samples.
  std::vector<float> out(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = Sample(samples + i * static_cast<size_t>(bytesPerSample), format, bits);
  return std::make_shared<AudioClip>(clipName.empty() ? source : clipName, channels,
                                     static_cast<int>(rate), std::move(out));
}

}  // namespace eng
