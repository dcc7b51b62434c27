#pragma once
// Builds small WAV files in memory, so tests can make good and broken ones.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace eng::test {

struct WavFormat {
  uint16_t format = 1;  // PCM
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  int blockAlignDelta = 0;  // to break the header on purpose
};

inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// `payload` is the raw sample bytes of the data chunk.
inline std::vector<uint8_t> MakeWav(const WavFormat& s, const std::vector<uint8_t>& payload,
                                    bool withFmt = true) {
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // patched below
  PutTag(b, "WAVE");
  // An unknown chunk first, with an odd length: readers must skip and pad.
  PutTag(b, "LIST");
  Put32(b, 3);
  b.insert(b.end(), {'a', 'b', 'c', 0});
  if (withFmt) {
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, s.format);
    Put16(b, s.channels);
    Put32(b, s.rate);
    const uint16_t align = static_cast<uint16_t>(s.channels * s.bits / 8 + s.blockAlignDelta);
    Put32(b, s.rate * align);
    Put16(b, align);
    Put16(b, s.bits);
  }
  PutTag(b, "data");
  Put32(b, static_cast<uint32_t>(payload.size()));
  b.insert(b.end(), payload.begin(), payload.end());
  const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

inline std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b;
  for (int16_t v : samples) Put16(b, static_cast<uint16_t>(v));
  return b;
}

}  // namespace eng::test
