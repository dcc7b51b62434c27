// CPU cost of the sound card's callback: the mix bus mixing 32 playing voices
// into 48 kHz stereo buffers of 1024 frames, as the device thread does, here
// offline. The voices are a game's worth of sound: looping and one-shot,
// mono and stereo, clips at 48 kHz and at 44.1 and 22.05 kHz (resampled),
// pitched, with gains that change every game frame (so the gain ramps run).
//
// Counters: core_pct is the CPU time of the mixing as a percentage of one
// core per second of sound played; allocs_per_buffer the heap allocations
// the callback made (none is the aim: an allocation there can stall the
// device).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/mix_bus.h"

namespace {

constexpr int kVoices = 32;
constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;

std::shared_ptr<eng::AudioClip> Tone(int rate, int channels, float seconds, float hz) {
  const int frames = static_cast<int>(seconds * static_cast<float>(rate));
  std::vector<float> data(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      data[static_cast<size_t>(f * channels + c)] =
          0.25f * std::sin(6.2831853f * hz * static_cast<float>(f) / static_cast<float>(rate) +
                           static_cast<float>(c));
  return std::make_shared<eng::AudioClip>("tone", channels, rate, std::move(data));
}

void BM_MixBus32Voices(benchmark::State& state) {
  const std::shared_ptr<eng::AudioClip> clips[] = {
      Tone(48000, 2, 30.0f, 220.0f),  // music
      Tone(44100, 1, 2.0f, 440.0f),   // effects
      Tone(22050, 1, 1.0f, 880.0f),
      Tone(48000, 1, 3.0f, 330.0f),
  };
  std::vector<eng::VoiceState> voices;
  for (int i = 0; i < kVoices; ++i)
    voices.push_back({static_cast<uint64_t>(i + 1), 0, clips[i % 4], 0.01 * i,
                      0.5f + 0.01f * static_cast<float>(i), i % 3 == 0 ? 1.0f : 0.9f + 0.01f * i,
                      true});
  eng::AudioMixBus bus;
  bus.Publish(voices);
  std::vector<float> out(static_cast<size_t>(kBufferFrames) * kChannels);
  bus.MixInto(out.data(), kBufferFrames, kChannels, kRate);  // warm up: cursors made

  long allocations = 0;
  long buffers = 0;
  int frame = 0;
  for (auto _ : state) {
    // The game publishes about once per buffer, with new gains (a fade).
    state.PauseTiming();
    ++frame;
    for (int i = 0; i < kVoices; ++i)
      voices[static_cast<size_t>(i)].gain = 0.5f + 0.4f * std::sin(0.1f * static_cast<float>(frame + i));
    bus.Publish(voices);
    state.ResumeTiming();
    const long before = bench::AllocationCount();
    std::fill(out.begin(), out.end(), 0.0f);
    bus.MixInto(out.data(), kBufferFrames, kChannels, kRate);
    allocations += bench::AllocationCount() - before;
    ++buffers;
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  const double seconds = static_cast<double>(buffers) * kBufferFrames / kRate;
  // CPU seconds per second of sound, x100.
  state.counters["core_pct"] =
      benchmark::Counter(seconds / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_buffer"] =
      buffers ? static_cast<double>(allocations) / static_cast<double>(buffers) : 0.0;
}
BENCHMARK(BM_MixBus32Voices);

}  // namespace
