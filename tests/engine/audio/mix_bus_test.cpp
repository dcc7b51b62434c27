#include "engine/audio/mix_bus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng {
namespace {

std::shared_ptr<AudioClip> Constant(int rate, int frames, float value, int channels = 1) {
  return std::make_shared<AudioClip>(
      "tone", channels, rate,
      std::vector<float>(static_cast<size_t>(frames) * static_cast<size_t>(channels), value));
}

// Mixes `frames` stereo frames at 48 kHz in device-sized buffers.
std::vector<float> Mix(AudioMixBus& bus, int frames, int buffer = 1024) {
  std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
  for (int at = 0; at < frames; at += buffer)
    bus.MixInto(out.data() + static_cast<size_t>(at) * 2, std::min(buffer, frames - at), 2, 48000);
  return out;
}

int SoundingFrames(const std::vector<float>& stereo) {
  int n = 0;
  for (size_t i = 0; i < stereo.size(); i += 2) n += stereo[i] != 0.0f || stereo[i + 1] != 0.0f;
  return n;
}

TEST(MixBusTest, ClipsOfAnyRateAndPitchPlayTheirLengthAtTheOutputRate) {
  // One second of a mono clip lasts one second at 48 kHz whatever its own
  // rate; pitch 2 halves that, pitch 0.5 doubles it. Mono reaches both sides.
  const struct {
    int rate;
    float pitch;
    int frames;  // at 48 kHz
  } cases[] = {{48000, 1, 48000}, {44100, 1, 48000}, {22050, 1, 48000}, {8000, 1, 48000},
               {96000, 1, 48000}, {44100, 2, 24000}, {22050, 0.5f, 96000}};
  for (const auto& c : cases) {
    AudioMixBus bus;
    bus.Publish({{1, 0, Constant(c.rate, c.rate, 0.5f), 0.0, 1.0f, c.pitch, false}});
    const std::vector<float> out = Mix(bus, 100000);
    EXPECT_NEAR(SoundingFrames(out), c.frames, 2) << c.rate << " Hz at pitch " << c.pitch;
    EXPECT_FLOAT_EQ(out[2000], 0.5f) << c.rate;
    EXPECT_FLOAT_EQ(out[2001], 0.5f) << c.rate;
  }
}

TEST(MixBusTest, GainChangesGlideOverOneBufferAndNewVoicesStartAtTheirGain) {
  AudioMixBus bus;
  const auto clip = Constant(48000, 48000, 1.0f);
  bus.Publish({{1, 0, clip, 0.0, 0.25f, 1.0f, true}});
  std::vector<float> out = Mix(bus, 256, 256);
  EXPECT_FLOAT_EQ(out[0], 0.25f);  // no fade-in of its own
  EXPECT_FLOAT_EQ(out[510], 0.25f);

  // The game sets the level to 1: the next buffer climbs to it without a step.
  bus.Publish({{1, 0, clip, 0.0, 1.0f, 1.0f, true}});
  out = Mix(bus, 256, 256);
  float last = 0.25f;
  for (size_t i = 0; i < out.size(); i += 2) {
    EXPECT_GE(out[i], last);
    EXPECT_LE(out[i] - last, 0.75f / 256 + 1e-5f);
    last = out[i];
  }
  EXPECT_FLOAT_EQ(last, 1.0f);
  out = Mix(bus, 256, 256);
  EXPECT_FLOAT_EQ(out[0], 1.0f);

  // Muted (the master at -80 dB gives a gain of 0): down to silence, then silent.
  bus.Publish({{1, 0, clip, 0.0, 0.0f, 1.0f, true}});
  out = Mix(bus, 256, 256);
  EXPECT_GT(out[0], 0.9f);
  EXPECT_EQ(out[510], 0.0f);
  for (float v : Mix(bus, 512)) EXPECT_EQ(v, 0.0f);

  // Gains that are not numbers or absurd are silenced or capped, never passed on.
  bus.Publish({{2, 0, clip, 0.0, NAN, 1.0f, true}, {3, 0, clip, 0.0, -1.0f, NAN, true}});
  for (float v : Mix(bus, 256)) EXPECT_EQ(v, 0.0f);
  bus.Publish({{4, 0, clip, 0.0, 1e30f, 1.0f, true}});
  for (float v : Mix(bus, 256)) EXPECT_LE(v, 16.0f);
}

TEST(MixBusTest, TheLatestPublishWinsAndClipsAreLetGoOnlyByPublish) {
  AudioMixBus bus;
  auto quiet = Constant(48000, 4800, 0.1f);
  bus.Publish({{1, 0, quiet, 0.0, 1.0f, 1.0f, false}});
  bus.Publish({{2, 0, Constant(48000, 4800, 0.3f), 0.0, 1.0f, 1.0f, false}});
  EXPECT_FLOAT_EQ(Mix(bus, 16)[0], 0.3f);  // only the second list sounds

  // The game drops its last hold of a clip the mixer is playing: whatever the
  // order of publishes and buffers, the clip is never freed inside MixInto
  // (the audio thread), only by a later Publish (the game thread).
  std::weak_ptr<AudioClip> watched = quiet;
  bus.Publish({{3, 0, std::move(quiet), 0.0, 1.0f, 1.0f, true}});
  for (int i = 0; i < 4; ++i) {
    for (int buffer = 0; buffer < 2; ++buffer) {
      const bool gone = watched.expired();
      Mix(bus, 16);
      EXPECT_EQ(watched.expired(), gone) << "freed by MixInto after publish " << i;
    }
    bus.Publish({});
  }
  EXPECT_TRUE(watched.expired()) << "never let go";
}

TEST(MixBusTest, VoicesBeyondTheCapAreLeftOutAndCounted) {
  AudioMixBus bus;
  const auto clip = Constant(48000, 480, 0.001f);
  std::vector<VoiceState> voices;
  for (uint64_t i = 1; i <= AudioMixBus::kMaxVoices + 3; ++i)
    voices.push_back({i, 0, clip, 0.0, 1.0f, 1.0f, false});
  bus.Publish(voices);
  EXPECT_EQ(bus.publishedCount(), AudioMixBus::kMaxVoices);
  EXPECT_EQ(bus.droppedVoices(), 3u);
  EXPECT_NEAR(Mix(bus, 4)[0], 0.001f * AudioMixBus::kMaxVoices, 1e-4f);
}

}  // namespace
}  // namespace eng
