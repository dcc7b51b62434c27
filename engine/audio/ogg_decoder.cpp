// Ogg Vorbis decoding through stb_vorbis, compiled here and nowhere else.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/audio/audio_clip.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wshadow=local"
#endif
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng {

std::shared_ptr<AudioClip> DecodeOgg(const std::string& source, const uint8_t* data, size_t size,
                                     std::string* error, const std::string& clipName) {
  auto fail = [&](const std::string& what) -> std::shared_ptr<AudioClip> {
    if (error) *error = source + ": " + what;
    return nullptr;
  };
  if (size > static_cast<size_t>(INT32_MAX)) return fail("file too large");
  int vorbisError = 0;
  stb_vorbis* v = stb_vorbis_open_memory(data, static_cast<int>(size), &vorbisError, nullptr);
  if (!v) return fail("not a readable Ogg Vorbis file (decoder error " +
                      std::to_string(vorbisError) + ")");
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.channels < 1 || info.sample_rate < 1) {
    stb_vorbis_close(v);
    return fail("Ogg Vorbis stream without channels or rate");
  }
  const int channels = info.channels;
  std::vector<float> out;
  const unsigned int total = stb_vorbis_stream_length_in_samples(v);
  if (total > 0 && total < (1u << 28)) out.reserve(static_cast<size_t>(total) * channels);
  float buffer[4096];
  for (;;) {
    const int frames = stb_vorbis_get_samples_float_interleaved(v, channels, buffer, 4096);
    if (frames <= 0) break;
    out.insert(out.end(), buffer, buffer + static_cast<size_t>(frames) * channels);
  }
  stb_vorbis_close(v);
  return std::make_shared<AudioClip>(clipName.empty() ? source : clipName, channels,
                                     static_cast<int>(info.sample_rate), std::move(out));
}

}  // namespace eng
