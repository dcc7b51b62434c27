#pragma once
// Encodes sound as an Ogg Vorbis file in memory (libvorbisenc), so tests can
// make good files of any shape and break them on purpose.
#include <cstdint>
#include <vector>

#include <vorbis/vorbisenc.h>

#include "tests/engine/audio/ogg_pages.h"

namespace eng::test {

// `interleaved` holds frames * channels samples. `serial` tells the logical
// streams of a chained file apart.
inline std::vector<uint8_t> MakeOgg(const std::vector<float>& interleaved, int channels, int rate,
                                    int serial = 1) {
  std::vector<uint8_t> out;
  auto put = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.1f) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  ogg_packet id, comments, setup;
  vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &setup);
  ogg_stream_packetin(&stream, &id);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &setup);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) put(page);

  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) put(page);
      }
    }
  };
  const int frames = static_cast<int>(interleaved.size()) / channels;
  float** buffer = vorbis_analysis_buffer(&dsp, frames);
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) buffer[c][f] = interleaved[static_cast<size_t>(f * channels + c)];
  vorbis_analysis_wrote(&dsp, frames);
  drain();
  vorbis_analysis_wrote(&dsp, 0);  // end of stream
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) put(page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace eng::test
