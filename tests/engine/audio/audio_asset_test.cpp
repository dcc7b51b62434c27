// Clips and mixers come from the resource folder like any other content.
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/assets/template_ref.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "tests/engine/assets/asset_dir.h"
#include "tests/engine/audio/wav_bytes.h"

namespace eng::test {
namespace {

class AudioAssetTest : public ::testing::Test {
 protected:
  // The root must be set before a test instantiates anything, as templates, clips and the mixer
  // file are all looked up there.
  void SetUp() override { world.Service<Resources>().SetRoots({dir.resources()}); }
  void WriteWav(const std::string& name, const std::vector<uint8_t>& bytes) {
    // Built from the iterator range, not from a C string, so zero bytes in the audio data do not
    // cut the file short.
    dir.Write(name, std::string(bytes.begin(), bytes.end()));
  }
  eng::testing::AssetDir dir;
  World world;
};

TEST_F(AudioAssetTest, SourceTemplateLoadsItsClipAndMixerFileApplies) {
  // 2000 samples must last 0.25 s in the check below, so the default format plays 8000 samples a
  // second.
  WriteWav("Sounds/Beep.wav", MakeWav({}, Pcm16(std::vector<int16_t>(2000, 100))));
  dir.Write("Speaker.json", R"({"name": "Speaker", "components": [{"type": "AudioSource",
      "clip": "@Sounds/Beep", "outputAudioMixerGroup": "Effects", "volume": 0.5,
      "loop": true, "playOnAwake": true}]})");
  dir.Write("Audio/Mixer.json", R"({"groups": [{"name": "Master"}, {"name": "Effects"}],
                                    "exposed": {"Volume": "Master"}})");

  Entity* speaker = Instantiate(TemplateRef("Speaker"));
  ASSERT_NE(speaker, nullptr);
  auto* source = speaker->GetComponent<AudioSource>();
  ASSERT_TRUE(source->clip);
  EXPECT_EQ(source->clip->name(), "Sounds/Beep");
  EXPECT_FLOAT_EQ(source->clip->length(), 0.25f);
  // Nothing here calls Play: playOnAwake starts the source during Instantiate, before the mixer
  // file has been applied.
  EXPECT_TRUE(source->isPlaying());

  auto mixerConfig = world.Service<Resources>().Load<AudioMixerConfig>("Audio/Mixer");
  ASSERT_TRUE(mixerConfig);
  AudioMixer& mixer = world.Service<AudioMixer>();
  ASSERT_TRUE(mixer.Configure(*mixerConfig, nullptr));
  EXPECT_TRUE(mixer.SetFloat("Volume", -80));
  // "Volume" is exposed for Master, yet Effects goes silent, so a group's gain includes Master's.
  // The gain must be exactly 0, although -80 dB by formula is 10^(-80/20) = 0.0001: that level
  // counts as silence.
  EXPECT_EQ(mixer.GroupGain("Effects"), 0);
}

TEST_F(AudioAssetTest, BrokenClipFailsTheTemplateWithTheFileNamed) {
  // Only the 12-byte RIFF/WAVE header, with no format or sample chunk after it, so there is no
  // sound to read.
  WriteWav("Sounds/Broken.wav", {'R', 'I', 'F', 'F', 1, 0, 0, 0, 'W', 'A', 'V', 'E'});
  dir.Write("Speaker.json", R"({"name": "Speaker", "components": [{"type": "AudioSource",
      "clip": "@Sounds/Broken"}]})");
  LogCapture log;
  EXPECT_EQ(Instantiate(TemplateRef("Speaker")), nullptr);
  // At least one error is asked for, not an exact number. Stopping here otherwise also keeps
  // back() below from reading an empty list.
  ASSERT_GE(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("Broken.wav")) << log.lines().back().text;
}

}  // namespace
}  // namespace eng::test
