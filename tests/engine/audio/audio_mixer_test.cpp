/*
 * Checks the decibel conversions, then the group tree of AudioMixer: a group's gain combines its
 * own level with those above it, and exposed names let the game read and set a level.
 * Configurations come in as structs, as JSON text through ParseAudioMixerConfig, or from a file. A
 * refused configuration must leave the mixer's current tree working, while an accepted one
 * replaces it entirely.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/decibel.h"
#include "engine/core/log.h"

namespace eng {
namespace {

TEST(DecibelTest, ConvertsBothWaysWithMinusEightyAsSilence) {
  const struct {
    // Linear is 10^(dB / 20): -20 gives 0.1 and 20 gives 10. At -80 the formula would give 0.0001,
    // but that level counts as silence.
    float dB, linear;
  } cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {20, 10}, {-80, 0}, {-200, 0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(DecibelsToLinear(c.dB), c.linear, 1e-4f) << c.dB;
    // Silent rows have no way back: -80 and -200 both map to 0, which returns as kSilentDecibels.
    if (c.linear > 0) {
      EXPECT_NEAR(LinearToDecibels(c.linear), c.dB, 1e-3f) << c.linear;
    }
  }
  EXPECT_EQ(LinearToDecibels(0), kSilentDecibels);
  EXPECT_EQ(DecibelsToLinear(NAN), 0);
}

AudioMixerConfig GameMixer() {
  AudioMixerConfig c;
  // Each entry is name, parent, level in dB. Effects has no parent but still follows Master, the
  // root.
  c.groups = {{"Master", "", 0}, {"Music", "Master", -6.0206f}, {"Effects", "", 0}};
  c.exposed = {{"Volume", "Master"}};
  return c;
}

TEST(AudioMixerTest, ExposedLevelDrivesTheGroupTree) {
  AudioMixer mixer;
  std::string error;
  ASSERT_TRUE(mixer.Configure(GameMixer(), &error)) << error;
  // Starts at a wrong value, so the 0 below proves that GetFloat wrote it.
  float dB = 1;
  ASSERT_TRUE(mixer.GetFloat("Volume", dB));
  EXPECT_EQ(dB, 0);
  EXPECT_NEAR(mixer.GroupGain("Music"), 0.5f, 1e-4f);

  ASSERT_TRUE(mixer.SetFloat("Volume", -80));
  ASSERT_TRUE(mixer.GetFloat("Volume", dB));
  EXPECT_EQ(dB, -80);
  EXPECT_EQ(mixer.GroupGain("Music"), 0);
  EXPECT_EQ(mixer.GroupGain("Effects"), 0);
  EXPECT_EQ(mixer.GroupGain("Misspelt"), 0);  // unknown groups go through the root

  mixer.SetFloat("Volume", 0);
  EXPECT_NEAR(mixer.GroupGain("Effects"), 1, 1e-6f);
  mixer.SetFloat("Volume", 500);  // clamped
  mixer.GetFloat("Volume", dB);
  EXPECT_EQ(dB, kMaxDecibels);
  EXPECT_FALSE(mixer.SetFloat("Nope", 0));
  EXPECT_FALSE(mixer.GetFloat("Nope", dB));
}

TEST(AudioMixerTest, BadConfigsAreRefusedWholeAndNothingChanges) {
  AudioMixer mixer;
  ASSERT_TRUE(mixer.Configure(GameMixer(), nullptr));
  // The -1e39 row is valid JSON but lies beyond the range of float, so it is refused rather than
  // turned into infinity.
  const struct {
    const char* json;
    const char* fragment;
  } cases[] = {
      {"{", "not valid JSON"},
      {R"({"groups": []})", "non-empty list"},
      {R"({"groups": [{"name": "Master"}, {"name": "Music", "parent": "Mastr"}]})",
       "unknown parent \"Mastr\""},
      {R"({"groups": [{"name": "Master"}, {"name": "Master"}]})", "defined twice"},
      {R"({"groups": [{"name": "Master"}, {"name": "A", "parent": "B"},
                      {"name": "B", "parent": "A"}]})", "loop"},
      {R"({"groups": [{"name": "Master", "volume": "loud"}]})", "volume: wrong kind"},
      {R"({"groups": [{"name": "Master", "volume": -1e39}]})", "volume: wrong kind"},
      {R"({"groups": [{"name": "Master"}], "exposed": {"Volume": "Music"}})",
       "unknown group \"Music\""},
      {R"({"groups": [{"name": "Master"}], "extra": 1})", "unknown member \"extra\""},
  };
  for (const auto& c : cases) {
    AudioMixerConfig config;
    std::string error;
    EXPECT_FALSE(ParseAudioMixerConfig(c.json, "Audio/Mixer.json", config, &error)) << c.json;
    // rfind with position 0 matches only at the start: the message must begin with the file's
    // name.
    EXPECT_EQ(error.rfind("Audio/Mixer.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }

  // From a file: the error is logged once and the old tree stays.
  const auto path = std::filesystem::temp_directory_path() / "zs_bad_mixer.json";
  // Well-formed JSON whose only defect is a parent that no group defines.
  std::ofstream(path) << R"({"groups": [{"name": "Master", "parent": "Up"}]})";
  LogCapture log;
  EXPECT_FALSE(mixer.LoadFromFile(path.string()));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("zs_bad_mixer.json"));
  float dB;
  EXPECT_TRUE(mixer.GetFloat("Volume", dB));
  EXPECT_TRUE(mixer.HasGroup("Music"));

  // Opening the stream again truncates the file, so nothing of the bad configuration remains.
  std::ofstream(path) << R"({"groups": [{"name": "Master"}, {"name": "FX", "volume": -20}],
                             "exposed": {"FxVolume": "FX"}})";
  EXPECT_TRUE(mixer.LoadFromFile(path.string()));
  // Master has no volume and counts as 0 dB, so FX keeps its own -20 dB, a gain of 0.1.
  EXPECT_NEAR(mixer.GroupGain("FX"), 0.1f, 1e-5f);
  EXPECT_FALSE(mixer.HasGroup("Music"));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace eng
