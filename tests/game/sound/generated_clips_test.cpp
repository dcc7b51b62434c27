// The clips the build generates: every one readable at 48 kHz, of a sensible
// length, loud enough to hear and never clipping; the music tracks long and
// seamless enough to loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace {

struct Level {
  float peak = 0, rms = 0;
};

Level Measure(const eng::AudioClip& clip) {
  Level l;
  double sum = 0;
  for (float s : clip.data()) {
    l.peak = std::max(l.peak, std::fabs(s));
    sum += static_cast<double>(s) * s;
  }
  l.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(clip.data().size())));
  return l;
}

std::shared_ptr<eng::AudioClip> Load(const std::string& path) {
  std::string error;
  auto clip = eng::LoadAudioClip(std::string(ZS_GENERATED_DIR) + "/" + path + ".wav", &error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

TEST(GeneratedClips, EffectsAreShortAudibleAndBelowFullScale) {
  std::vector<std::string> effects;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(ZS_GENERATED_DIR) + "/Sounds/Fx"))
    effects.push_back("Sounds/Fx/" + entry.path().stem().string());
  for (const char* w : {"Pistol", "Shotgun", "Flamer", "Launcher", "Blaster"})
    effects.push_back(std::string("Sounds/Weapons/") + w);
  EXPECT_GE(effects.size(), 24u);
  for (const std::string& path : effects) {
    auto clip = Load(path);
    if (!clip) continue;
    const Level l = Measure(*clip);
    EXPECT_EQ(clip->frequency(), 48000) << path;
    EXPECT_GT(clip->length(), 0.05f) << path;
    EXPECT_LT(clip->length(), 3.0f) << path;
    EXPECT_LT(l.peak, 0.95f) << path << " clips";
    EXPECT_GT(l.rms, 0.03f) << path << " is too quiet";
    EXPECT_LT(std::fabs(clip->data().front()), 0.01f) << path << " starts with a click";
    EXPECT_LT(std::fabs(clip->data().back()), 0.01f) << path << " ends with a click";
  }
}

TEST(GeneratedClips, MusicTracksLastLongEnoughAndLoopWithoutAClick) {
  for (int i = 1; i <= 4; ++i) {
    const std::string path = "Sounds/Music/Track" + std::to_string(i);
    auto clip = Load(path);
    if (!clip) continue;
    const std::vector<float>& d = clip->data();
    const Level l = Measure(*clip);
    EXPECT_GE(clip->length(), 30.0f) << path;
    EXPECT_LE(clip->length(), 90.0f) << path;
    EXPECT_LT(l.peak, 0.95f) << path;
    EXPECT_GT(l.rms, 0.05f) << path;
    // Silence anywhere for a whole second would be a gap in the music.
    const size_t second = 48000;
    for (size_t at = 0; at + second <= d.size(); at += second / 2) {
      float loudest = 0;
      for (size_t k = at; k < at + second; ++k) loudest = std::max(loudest, std::fabs(d[k]));
      ASSERT_GT(loudest, 0.05f) << path << " goes silent at " << at / 48000.0 << " s";
    }
    // The jump from the last sample to the first is no larger than the
    // steps the track takes anyway.
    std::vector<float> steps;
    steps.reserve(d.size());
    for (size_t k = 1; k < d.size(); ++k) steps.push_back(std::fabs(d[k] - d[k - 1]));
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000),
                     steps.end());
    const float bigStep = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::fabs(d.front() - d.back()), bigStep) << path;
  }
}

}  // namespace
