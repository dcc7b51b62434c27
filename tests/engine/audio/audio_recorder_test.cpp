/*
 * Records what an AudioMixBus plays into a WAV file, driven by the time steps passed to Advance
 * rather than by a sound device. The calls go Open, then Publish and Advance in turn, then Close,
 * after which the file is read back and compared with the expected mix. The second test covers
 * paths where Open must fail and leave a recorder that can still be called.
 */
#include "engine/audio/audio_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mix_bus.h"

namespace eng {
namespace {

// Stream buffer iterators copy raw bytes without skipping whitespace. A file that cannot be opened
// gives an empty vector.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AudioRecorderTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The test's name keeps the folders of different tests apart. Only the path is made here; each
  // test creates the folder itself.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("zs-recorder-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(AudioRecorderTest, WritesTheMixOfTheGamesClockAsA16BitStereoWav) {
  std::filesystem::create_directories(dir);
  auto bus = std::make_shared<AudioMixBus>();
  const auto half = std::make_shared<AudioClip>("half", 1, 24000, std::vector<float>(24000, 0.5f));
  // Two voices of 0.8 clip at full scale rather than wrap round.
  const auto loud = std::make_shared<AudioClip>("loud", 2, 48000, std::vector<float>(96000, -0.8f));
  AudioRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(bus, (dir / "run.wav").string(), &error)) << error;
  bus->Publish({{1, 0, half, 0.0, 1.0f, 1.0f, false}});
  // Each step is 48000 / 60 = 800 frames, so 30 steps record 24000 frames, half a second.
  for (int frame = 0; frame < 30; ++frame) recorder.Advance(1.0 / 60);
  // Replaces the first voice. The sum is -1.6, which must be held at -1.
  bus->Publish({{2, 0, loud, 0.0, 1.0f, 1.0f, false}, {3, 0, loud, 0.0, 1.0f, 1.0f, false}});
  for (int frame = 0; frame < 30; ++frame) recorder.Advance(1.0 / 60);
  // A clock in steps smaller than a frame of sound loses nothing: 100 steps
  // of 0.48 frames are 48 frames.
  for (int step = 0; step < 100; ++step) recorder.Advance(1e-5);
  EXPECT_EQ(recorder.frames(), 48048u);
  ASSERT_TRUE(recorder.Close(&error)) << error;

  // The file reads back through the game's own WAV decoder.
  const std::vector<uint8_t> bytes = ReadFile(dir / "run.wav");
  // A 44-byte header, then 4 bytes a frame: two channels of 16 bits.
  ASSERT_EQ(bytes.size(), 44u + 48048u * 4u);
  const auto clip = DecodeWav("run.wav", bytes.data(), bytes.size(), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 48000);
  EXPECT_EQ(clip->samples(), 48048);
  EXPECT_NEAR(clip->data()[0], 0.5f, 1e-4f);
  // Index 2 * frame + side: the right side of the last frame before the switch.
  EXPECT_NEAR(clip->data()[2 * 23999 + 1], 0.5f, 1e-4f);
  EXPECT_NEAR(clip->data()[2 * 24001], -1.0f, 1e-4f);
  EXPECT_NEAR(clip->data()[2 * 48047 + 1], -1.0f, 1e-4f);
}

TEST_F(AudioRecorderTest, AFileThatCannotBeMadeIsOneErrorNamingIt) {
  // A full disk is found out when the header is written, before any sound.
  std::vector<std::string> cases = {(dir / "missing" / "run.wav").string(), dir.string()};
  if (std::filesystem::exists("/dev/full")) cases.push_back("/dev/full");
  // Created after the paths are built but before Open, so dir itself is an existing folder while
  // "missing" inside it is not.
  std::filesystem::create_directories(dir);
  for (const auto& path : cases) {
    AudioRecorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.Open(std::make_shared<AudioMixBus>(), path, &error));
    EXPECT_EQ(error.rfind(path + ": cannot write the sound file (", 0), 0u) << error;
    EXPECT_FALSE(recorder.isOpen());
    recorder.Advance(1);  // harmless
    EXPECT_TRUE(recorder.Close(&error));
  }
}

}  // namespace
}  // namespace eng
