// Ogg Vorbis decoding through libvorbisfile, the format's reference decoder,
// included here and nowhere else. (stb_vorbis, used before, writes out of
// bounds and dereferences null on some broken headers.) A file is read from
// memory; whatever it claims, the clip it gives is bounded: a rate and a
// channel count a device can play, a length that fits in memory, samples
// within -1..1.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

// Its stock callbacks use stdio, which is not how files are read here.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "engine/audio/audio_clip.h"

namespace eng {
namespace {

// 2^27 samples: 23 minutes of 48 kHz stereo, half a gigabyte of floats.
// Vorbis packs silence into a few bits, so a small file may claim hours.
constexpr size_t kMaxOggSamples = size_t{1} << 27;

struct MemoryFile {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
};

size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
  auto& file = *static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  const size_t items = std::min(count, (file.size - file.pos) / size);
  std::memcpy(out, file.data + file.pos, items * size);
  file.pos += items * size;
  return items;
}

// libvorbisfile reads a stream cut short as one that simply ends: a clip
// would come out shorter, with no word of it. So the pages are walked first:
// each one must be whole, and the last must carry the end-of-stream flag.
// Bytes that are not a page are skipped, as the decoder skips them.
const char* Truncation(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 27;  // "OggS", version, flags, granule, serial, sequence, CRC, segments
  constexpr uint8_t kEndOfStream = 0x04;
  uint8_t lastFlags = 0;
  size_t pos = 0;
  for (;;) {
    const void* found = pos < size ? std::memchr(data + pos, 'O', size - pos) : nullptr;
    if (!found) break;
    pos = static_cast<size_t>(static_cast<const uint8_t*>(found) - data);
    if (size - pos < 4) break;
    if (std::memcmp(data + pos, "OggS", 4) != 0) {
      ++pos;
      continue;
    }
    if (size - pos < kHeader) return "its last page is cut short";
    const size_t segments = data[pos + 26];
    if (size - pos - kHeader < segments) return "its last page is cut short";
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += data[pos + kHeader + i];
    if (size - pos - kHeader - segments < body) return "its last page is cut short";
    lastFlags = data[pos + 5];
    pos += kHeader + segments + body;
  }
  return (lastFlags & kEndOfStream) ? nullptr : "the stream stops before its last page";
}

std::string OggError(long code) {
  switch (code) {
    case OV_ENOTVORBIS: return "a stream that is not Vorbis";
    case OV_EBADHEADER: return "a broken Vorbis header";
    case OV_EVERSION: return "an unsupported Vorbis version";
    case OV_EBADLINK: return "a broken link in the stream";
    case OV_EREAD: return "a read error";
    case OV_EFAULT: return "a decoder fault";
    default: return "decoder error " + std::to_string(code);
  }
}

}  // namespace

std::shared_ptr<AudioClip> DecodeOgg(const std::string& source, const uint8_t* data, size_t size,
                                     std::string* error, const std::string& clipName) {
  auto fail = [&](const std::string& what) -> std::shared_ptr<AudioClip> {
    if (error) *error = source + ": " + what;
    return nullptr;
  };
  MemoryFile file{data, size};
  OggVorbis_File vf;
  // Read as a stream, front to back, which is all a clip needs: without a
  // seek callback the decoder does not hunt through the file for the links
  // of a chained stream, a search whose failure paths leak in libvorbisfile.
  const ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
  if (const int opened = ov_open_callbacks(&file, &vf, nullptr, 0, callbacks); opened < 0)
    return fail("not a readable Ogg Vorbis file (" + OggError(opened) + ")");
  // Closes the decoder on every way out.
  struct Closer {
    OggVorbis_File* vf;
    ~Closer() { ov_clear(vf); }
  } closer{&vf};

  if (const char* why = Truncation(data, size)) return fail(std::string("truncated: ") + why);

  const vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels < 1 || info->rate < 1)
    return fail("Ogg Vorbis stream without channels or rate");
  if (info->channels > kMaxAudioClipChannels)
    return fail("unsupported channel count " + std::to_string(info->channels));
  if (info->rate > kMaxAudioClipRate) return fail("bad sample rate " + std::to_string(info->rate));
  const int channels = info->channels;
  const long rate = info->rate;

  std::vector<float> out;
  for (;;) {
    float** pcm = nullptr;
    int link = 0;
    const long frames = ov_read_float(&vf, &pcm, 4096, &link);
    if (frames == 0) break;
    if (frames == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
    if (frames < 0) return fail("damaged Ogg Vorbis data (" + OggError(frames) + ")");
    // A chained file may change its format from one link to the next (read
    // as a stream, the current link's is the only one known).
    const vorbis_info* now = ov_info(&vf, link);
    if (!now || now->channels != channels || now->rate != rate)
      return fail("the Ogg Vorbis stream changes its channels or rate part way");
    if (out.size() + static_cast<size_t>(frames) * static_cast<size_t>(channels) > kMaxOggSamples)
      return fail("decodes to more than " + std::to_string(kMaxOggSamples) +
                  " samples, too long for a clip");
    for (long f = 0; f < frames; ++f)
      for (int c = 0; c < channels; ++c) {
        // Decoded sound may overshoot full scale; a clip holds -1..1.
        const float s = pcm[c][f];
        out.push_back(std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f);
      }
  }
  return std::make_shared<AudioClip>(clipName.empty() ? source : clipName, channels,
                                     static_cast<int>(rate), std::move(out));
}

}  // namespace eng
