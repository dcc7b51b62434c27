// The sound card's callback allocates nothing: 32 sources playing (music
// loops, effects starting and ending, one-shots, gains changing every frame)
// while the mix bus is pulled as the device pulls it, and as the headless
// recording does.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_recorder.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world_api.h"

namespace {

// The sample count is frames times channels: 4 seconds of stereo at 48000 give 192000 frames and
// 384000 samples. The wave advances per sample, not per frame, and peaks at 0.1.
std::shared_ptr<eng::AudioClip> Tone(int rate, int channels, float seconds) {
  const int frames = static_cast<int>(seconds * static_cast<float>(rate));
  std::vector<float> data(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  for (size_t i = 0; i < data.size(); ++i) data[i] = 0.1f * std::sin(0.05f * static_cast<float>(i));
  return std::make_shared<eng::AudioClip>("tone", channels, rate, std::move(data));
}

TEST(AudioCallbackAllocations, MixingThirtyTwoSourcesAllocatesNothing) {
  eng::World world(3);
  const std::shared_ptr<eng::AudioClip> clips[] = {Tone(48000, 2, 4.0f), Tone(44100, 1, 0.3f),
                                                   Tone(22050, 1, 0.7f)};
  std::vector<eng::AudioSource*> sources;
  for (int i = 0; i < 32; ++i) {
    auto& s = world.CreateEntity("Speaker").AddComponent<eng::AudioSource>();
    // Every third source loops the stereo clip, 11 of the 32; the other 21 play the short mono
    // clips, whose rates differ from the 48000 the bus is pulled at. Pitches run from 0.8 to 1.42.
    s.clip = clips[i % 3];
    s.loop = i % 3 == 0;
    s.pitch = 0.8f + 0.02f * static_cast<float>(i);
    s.Play();
    sources.push_back(&s);
  }
  const auto path = std::filesystem::temp_directory_path() / "zs-callback-allocations.wav";
  eng::AudioRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(world.Service<eng::AudioSystem>().bus(), path.string(), &error)) << error;
  std::vector<float> device(1024 * 2);
  long inCallback = 0;
  auto frame = [&](int i) {
    for (size_t k = 0; k < sources.size(); ++k) {
      eng::AudioSource& s = *sources[k];
      s.volume = 0.5f + 0.5f * std::sin(0.1f * static_cast<float>(i + static_cast<int>(k)));
      // Without this the clips of 0.3 and 0.7 seconds would soon fall silent and only the loops
      // would be measured.
      if (!s.loop && !s.isPlaying()) s.Play();  // an effect again
    }
    world.Tick(1.0f / 60);
    // Counting starts after the tick, so allocations made by Play or by the world's own frame stay
    // out; only the buffer fill, the mix and the recorder are charged.
    const long before = bench::AllocationCount();
    std::fill(device.begin(), device.end(), 0.0f);
    world.Service<eng::AudioSystem>().bus()->MixInto(device.data(), 1024, 2, 48000);
    recorder.Advance(1.0 / 60);
    inCallback += bench::AllocationCount() - before;
  };
  for (int i = 0; i < 120; ++i) frame(i);  // warmed up
  // Drops what the 120 warm-up frames added. The frame index carries on from 120, so the volume
  // waves continue without a jump through the 600 measured frames.
  inCallback = 0;
  for (int i = 120; i < 720; ++i) frame(i);
  EXPECT_EQ(inCallback, 0);
  EXPECT_TRUE(recorder.Close(&error)) << error;
  std::filesystem::remove(path);
}

}  // namespace
