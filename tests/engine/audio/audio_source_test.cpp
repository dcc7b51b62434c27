#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"

namespace eng {
namespace {

// A clip of `seconds` at 100 Hz whose every sample is `value`.
std::shared_ptr<AudioClip> Constant(float seconds, float value, int channels = 1) {
  const size_t frames = static_cast<size_t>(seconds * 100 + 0.5f);
  return std::make_shared<AudioClip>("tone", channels, 100,
                                     std::vector<float>(frames * channels, value));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSource& Source(std::shared_ptr<AudioClip> clip) {
    auto& s = world.CreateEntity("Speaker").AddComponent<AudioSource>();
    s.clip = std::move(clip);
    return s;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Tick(1.0f / 60);
  }
  // What the device would get next: `frames` stereo frames at 100 Hz.
  std::vector<float> Mix(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    world.Service<AudioSystem>().bus()->MixInto(out.data(), frames, 2, 100);
    return out;
  }
  World world;
};

TEST_F(AudioSourceTest, NonLoopingSourceStopsAtTheEndAndLoopingOneWraps) {
  AudioSource& once = Source(Constant(0.5f, 0.1f));
  AudioSource& looped = Source(Constant(0.5f, 0.1f));
  looped.loop = true;
  once.Play();
  looped.Play();
  Run(15);
  EXPECT_TRUE(once.isPlaying());
  EXPECT_NEAR(once.time(), 0.25f, 1e-4f);
  Run(16);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(once.time(), 0);
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_NEAR(looped.time(), 31.0f / 60 - 0.5f, 1e-4f);

  // Pause holds the time; the clock is real time, so a paused game goes on.
  looped.Pause();
  const float held = looped.time();
  Run(10);
  EXPECT_FALSE(looped.isPlaying());
  EXPECT_EQ(looped.time(), held);
  looped.UnPause();
  world.time().timeScale = 0;
  Run(6);
  EXPECT_NEAR(looped.time(), held + 0.1f, 1e-4f);
}

TEST_F(AudioSourceTest, PlayOnAwakeOneShotsAndDisabledSources) {
  auto clip = Constant(1, 0.1f);
  Entity& e = world.CreateEntity("Speaker");
  e.SetActive(false);
  auto& s = e.AddComponent<AudioSource>();
  s.clip = clip;
  s.PlayOneShot(clip);  // inactive: refused with a warning
  {
    LogCapture log;
    s.Play();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled audio source"));
  }
  EXPECT_FALSE(s.isPlaying());
  e.SetActive(true);  // playOnAwake
  EXPECT_TRUE(s.isPlaying());

  s.PlayOneShot(Constant(0.1f, 0.5f), 0.5f);
  s.Stop();  // one-shots ignore Stop
  EXPECT_EQ(s.oneShotCount(), 1u);
  Run(7);
  EXPECT_EQ(s.oneShotCount(), 0u);
  s.Play();
  e.SetActive(false);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, MixedOutputCarriesVolumeGroupsAndMaster) {
  AudioMixerConfig config;
  config.groups = {{"Master", "", 0}, {"Music", "", -6.0206f}};
  config.exposed = {{"Volume", "Master"}};
  ASSERT_TRUE(world.Service<AudioMixer>().Configure(config, nullptr));
  AudioSource& music = Source(Constant(0.2f, 0.8f));
  music.outputAudioMixerGroup = "Music";
  music.volume = 0.5f;
  music.Play();
  Run(1);
  // Mono reaches both sides: 0.8 x 0.5 volume x 0.5 group.
  std::vector<float> out = Mix(4);
  for (float v : out) EXPECT_NEAR(v, 0.2f, 1e-4f);

  // The 20-frame clip runs out inside a buffer (the voice began at its start,
  // 4 frames are gone): the rest stays silent.
  out = Mix(30);
  EXPECT_NEAR(out[2 * 13], 0.2f, 1e-4f);
  EXPECT_EQ(out[2 * 16], 0.0f);
  EXPECT_EQ(out[2 * 29 + 1], 0.0f);

  music.Play();
  world.Service<AudioMixer>().SetFloat("Volume", -80);
  Run(1);
  for (float v : Mix(4)) EXPECT_EQ(v, 0.0f);
  EXPECT_TRUE(music.isPlaying());  // muted, not stopped

  // A stopped source leaves the bus.
  music.Stop();
  Run(1);
  EXPECT_EQ(world.Service<AudioSystem>().bus()->publishedCount(), 0u);
}

TEST_F(AudioSourceTest, SoundIsMixedFromWhereTheSourceWasWhenTheFrameBegan) {
  // A ramp clip: sample i is i/100, so a mixed frame tells where playback was.
  // A clip started (or moved) during a frame is heard from that point, not
  // a frame later: a shot keeps its attack.
  std::vector<float> ramp(100);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 100;
  const auto clip = std::make_shared<AudioClip>("ramp", 1, 100, ramp);
  const struct {
    const char* what;
    void (*start)(AudioSource&, const std::shared_ptr<AudioClip>&);
    float first;
  } cases[] = {
      {"Play", [](AudioSource& s, const std::shared_ptr<AudioClip>&) { s.Play(); }, 0.0f},
      {"SetTime", [](AudioSource& s, const std::shared_ptr<AudioClip>&) { s.Play(); s.SetTime(0.5f); }, 0.5f},
      {"PlayOneShot", [](AudioSource& s, const std::shared_ptr<AudioClip>& c) { s.PlayOneShot(c); }, 0.0f},
  };
  for (const auto& c : cases) {
    AudioSource& s = Source(clip);
    s.playOnAwake = false;
    c.start(s, clip);
    Run(1);
    const std::vector<float> out = Mix(2);
    EXPECT_NEAR(out[0], c.first, 1e-4f) << c.what;
    EXPECT_NEAR(out[2], c.first + 0.01f, 1e-4f) << c.what;
    world.Destroy(s.entity());
    Run(1);
    Mix(1);
  }
}

TEST_F(AudioSourceTest, DeviceThreadMixesWhileTheGameStartsAndDropsSources) {
  // The device pulls from its own thread; the game keeps making, restarting
  // and destroying sources (and their clips) meanwhile.
  auto bus = world.Service<AudioSystem>().bus();
  std::atomic<bool> done{false};
  std::thread device([&] {
    std::vector<float> out(64 * 2);
    while (!done) {
      std::fill(out.begin(), out.end(), 0.0f);
      bus->MixInto(out.data(), 64, 2, 100);
      for (float v : out) ASSERT_LE(std::abs(v), 8.0f);
    }
  });
  std::vector<Entity*> alive;
  for (int frame = 0; frame < 120; ++frame) {
    AudioSource& s = Source(Constant(0.05f * (frame % 5 + 1), 0.5f, 1 + frame % 2));
    s.loop = frame % 3 == 0;
    s.Play();
    alive.push_back(&s.entity());
    if (alive.size() > 6) {
      world.Destroy(*alive.front());
      alive.erase(alive.begin());
    }
    Run(1);
  }
  done = true;
  device.join();
  EXPECT_LE(bus->publishedCount(), 6u);
}

}  // namespace
}  // namespace eng
