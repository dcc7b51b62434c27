#pragma once
// The checksum of every Ogg page, set again after the bytes were changed, so
// a test (or the fuzzer) that edits a page reaches the Vorbis decoder instead
// of stopping at the checksum test of the Ogg layer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace eng::test {

// The Ogg page checksum: CRC-32, polynomial 0x04c11db7, not reflected, no
// initial or final inversion, over the page with its checksum field zeroed.
inline uint32_t OggChecksum(const uint8_t* data, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xffu];
  return crc;
}

// Pages are found by their capture pattern "OggS"; a page cut short by the
// end of the bytes is left as it is.
inline void FixOggChecksums(std::vector<uint8_t>& bytes) {
  size_t pos = 0;
  while (pos + 27 <= bytes.size()) {
    if (std::memcmp(bytes.data() + pos, "OggS", 4) != 0) {
      ++pos;
      continue;
    }
    const size_t segments = bytes[pos + 26];
    if (pos + 27 + segments > bytes.size()) return;
    size_t length = 27 + segments;
    for (size_t s = 0; s < segments; ++s) length += bytes[pos + 27 + s];
    if (pos + length > bytes.size()) return;
    std::memset(bytes.data() + pos + 22, 0, 4);
    const uint32_t crc = OggChecksum(bytes.data() + pos, length);
    for (int i = 0; i < 4; ++i) bytes[pos + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    pos += length;
  }
}

}  // namespace eng::test
