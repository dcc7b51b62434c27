/*
 * Feeds in-memory WAV and Ogg Vorbis files to the clip decoder and checks format, length and
 * sample values, or the error text for damaged input. Good files come from MakeWav and MakeOgg;
 * the bad ones are built with odd settings or made by altering a good file, so each has one known
 * defect. The last test goes through a real file on disk instead.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/engine/audio/ogg_bytes.h"
#include "tests/engine/audio/wav_bytes.h"

namespace eng::test {
namespace {

// The fixed name is what the error tests look for at the front of messages; it ends in .wav even
// for Ogg data, so the bytes decide the format.
std::shared_ptr<AudioClip> Decode(const std::vector<uint8_t>& bytes, std::string* error) {
  return DecodeAudioClip("Sounds/shot.wav", bytes.data(), bytes.size(), error);
}

TEST(AudioClipTest, WavClipsDecodeWithTheirLength) {
  std::string error;
  // 16-bit mono at 8 kHz, 4000 frames: half a second.
  std::vector<int16_t> pcm(4000, 0);
  // 16-bit samples are divided by 32768: 16384 becomes 0.5 and -32768 becomes exactly -1.
  pcm[0] = 16384;
  pcm[1] = -32768;
  auto clip = Decode(MakeWav({}, Pcm16(pcm)), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->samples(), 4000);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(clip->data()[0], 0.5f);
  EXPECT_EQ(clip->data()[1], -1.0f);

  // 8-bit stereo: unsigned, 128 is silence; a trailing half frame is dropped.
  clip = Decode(MakeWav({.channels = 2, .rate = 4, .bits = 8}, {128, 255, 0, 128, 7}), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->channels(), 2);
  // Five bytes at two per frame give two whole frames, and 2 / 4 Hz is 0.5 s. samples() counts
  // frames, not single values.
  EXPECT_EQ(clip->samples(), 2);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(clip->data()[0], 0.0f);
  // Data is interleaved, so index 2 is the left side of the second frame: byte 0 maps to (0 - 128)
  // / 128 = -1.
  EXPECT_EQ(clip->data()[2], -1.0f);

  // 32-bit float; out-of-range values are clipped.
  std::vector<uint8_t> floats(8);
  const float values[2] = {0.25f, 3.0f};
  std::memcpy(floats.data(), values, 8);
  clip = Decode(MakeWav({.format = 3, .rate = 2, .bits = 32}, floats), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
  EXPECT_EQ(clip->data()[0], 0.25f);
  EXPECT_EQ(clip->data()[1], 1.0f);
}

TEST(AudioClipTest, BadFilesGiveOneErrorNamingTheFile) {
  const std::vector<uint8_t> good = MakeWav({}, Pcm16({1, 2, 3, 4}));
  // Four 16-bit samples take 8 bytes; with 3 cut off, the data chunk claims more than is left.
  std::vector<uint8_t> truncated(good.begin(), good.end() - 3);
  std::vector<uint8_t> notWave = good;
  // Bytes 8 to 11 of a RIFF file hold its form type; only those four change.
  std::memcpy(notWave.data() + 8, "AVI ", 4);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* fragment;
  } cases[] = {
      {"empty", {}, "not a WAV or Ogg"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "not a WAV or Ogg"},
      {"not WAVE", notWave, "RIFF/WAVE"},
      {"truncated", truncated, "runs past the end"},
      {"no fmt", MakeWav({}, Pcm16({1, 2}), false), "no \"fmt \" chunk"},
      {"ADPCM", MakeWav({.format = 2}, Pcm16({1, 2})), "unsupported sample format 2"},
      {"12-bit", MakeWav({.bits = 12}, Pcm16({1, 2})), "bits per sample 12"},
      {"no channels", MakeWav({.channels = 0}, Pcm16({1, 2})), "channel count 0"},
      {"zero rate", MakeWav({.rate = 0}, Pcm16({1, 2})), "sample rate 0"},
      {"bad align", MakeWav({.blockAlignDelta = 1}, Pcm16({1, 2})), "block align"},
      {"bad ogg", {'O', 'g', 'g', 'S', 0, 1, 2, 3}, "Ogg Vorbis"},
  };
  for (const auto& c : cases) {
    // Fresh for each row, so a message left by one case cannot satisfy the next.
    std::string error;
    EXPECT_FALSE(Decode(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find("Sounds/shot.wav: "), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.what << ": " << error;
  }
}

// A tone of `frames` frames on every channel, at `level` of full scale.
std::vector<float> Tone(int frames, int channels, float level) {
  std::vector<float> out;
  // Frames outside, channels inside gives interleaved order. Channel c runs at c + 1 times the
  // base pitch, so the channels differ from each other.
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) out.push_back(level * std::sin(0.05f * f * (c + 1)));
  return out;
}

TEST(AudioClipTest, OggClipsDecodeWithTheirFormatAndExactLength) {
  std::string error;
  auto clip = Decode(MakeOgg(Tone(2205, 2, 0.5f), 2, 22050), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 22050);
  // Vorbis codes sound in blocks, so an exact count shows that the padding after the last real
  // frame is trimmed. 2205 / 22050 Hz is 0.1 s.
  EXPECT_EQ(clip->samples(), 2205);
  EXPECT_FLOAT_EQ(clip->length(), 0.1f);
  const auto [low, high] = std::minmax_element(clip->data().begin(), clip->data().end());
  // The tone peaks at 0.5; the looser bound leaves room for lossy coding.
  EXPECT_GT(*high, 0.3f);  // the tone, not silence
  EXPECT_LT(*low, -0.3f);

  // A full-scale square wave overshoots once encoded; the clip still holds -1..1.
  std::vector<float> square(8000);
  // The sign flips every 40 samples, a period of 80, which is 100 Hz at this rate.
  for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 40) % 2 ? 1.0f : -1.0f;
  clip = Decode(MakeOgg(square, 1, 8000), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->samples(), 8000);
  // ASSERT stops at the first bad sample instead of reporting thousands.
  for (float s : clip->data()) ASSERT_TRUE(s >= -1.0f && s <= 1.0f) << s;
}

TEST(AudioClipTest, BadOggFilesGiveOneErrorNamingTheFile) {
  const std::vector<uint8_t> good = MakeOgg(Tone(4000, 1, 0.5f), 1, 8000);
  // Keeps the fixed offsets used below (up to 70 from the front, 40 from the end) inside the file.
  ASSERT_GT(good.size(), 100u);
  // Byte 26 of an Ogg page counts its segments. With one segment the page header is 27 + 1 = 28
  // bytes, so the packet starts at offset 28, which the edits below rely on.
  ASSERT_EQ(good[26], 1);  // the first page holds only the identification header
  std::vector<uint8_t> fastRate = good;
  const uint32_t rate = 400000;  // little-endian, after "\x01vorbis", version, channels
  // The rate follows 1 type byte, 6 of "vorbis", 4 of version and 1 of channels: 12 bytes into the
  // packet, offset 40 in the file.
  std::memcpy(fastRate.data() + 28 + 12, &rate, 4);
  // Without new checksums the page would be rejected as damaged before the rate was looked at.
  FixOggChecksums(fastRate);
  std::vector<uint8_t> badChecksum = good;
  badChecksum[30] ^= 0x20;  // inside "vorbis" of the first page, checksum not set again
  // Cut short: inside the sound, at a page boundary (the last page, the one
  // marked as the end of the stream, is gone), inside the headers.
  const std::vector<uint8_t> cutInSound(good.begin(), good.end() - 40);
  // The first page is 28 + 30 = 58 bytes, so 70 stops 12 bytes into the second page's header.
  const std::vector<uint8_t> cutInHeaders(good.begin(), good.begin() + 70);
  // Starts at the last place where four bytes fit and walks back; the file's own first page ends
  // the search at the latest.
  size_t lastPage = good.size() - 4;
  while (std::memcmp(good.data() + lastPage, "OggS", 4) != 0) --lastPage;
  const std::vector<uint8_t> lastPageGone(good.begin(), good.begin() + static_cast<long>(lastPage));
  std::vector<uint8_t> chained = good;
  // Serial 2 differs from the default 1, as logical streams in one chained file need distinct
  // serials.
  const std::vector<uint8_t> stereo = MakeOgg(Tone(4000, 2, 0.5f), 2, 8000, 2);
  chained.insert(chained.end(), stereo.begin(), stereo.end());
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* fragment;
  } cases[] = {
      {"rate past any device", fastRate, "bad sample rate 400000"},
      {"nine channels", MakeOgg(Tone(800, 9, 0.5f), 9, 8000), "unsupported channel count 9"},
      {"checksum", badChecksum, "not a readable Ogg Vorbis file"},
      {"mono, then stereo", chained, "changes its channels or rate"},
      {"cut inside the sound", cutInSound, "truncated"},
      {"cut before the last page", lastPageGone, "truncated"},
      {"cut inside the headers", cutInHeaders, "not a readable Ogg Vorbis file"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Decode(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find("Sounds/shot.wav: "), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.what << ": " << error;
  }
}

TEST(AudioClipTest, LoadsFilesByPathAndNamesThemByStem) {
  const auto dir = std::filesystem::temp_directory_path() / "zs_audio_clip_test";
  std::filesystem::create_directories(dir);
  const auto path = dir / "coin.wav";
  const auto bytes = MakeWav({}, Pcm16(std::vector<int16_t>(800, 0)));
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded. Binary mode keeps the bytes untranslated.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  std::string error;
  auto clip = LoadAudioClip(path.string(), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "coin");
  EXPECT_FLOAT_EQ(clip->length(), 0.1f);

  EXPECT_FALSE(LoadAudioClip((dir / "missing.wav").string(), &error));
  EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng::test
