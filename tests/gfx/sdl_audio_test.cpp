// The sound card's output on SDL's dummy driver, which pulls buffers on its
// own thread as a real device does: the one SDL_AUDIODRIVER names, and the
// fallback when the named driver gives no device.
#include "engine/platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace eng {
namespace {

struct Pulls {
  std::atomic<int> calls{0};
  std::atomic<bool> shapeOk{true};
};

void Count(void* context, float* out, int frames, int channels, int rate) {
  auto& pulls = *static_cast<Pulls*>(context);
  bool zeroed = true;
  for (int i = 0; i < frames * channels; ++i) zeroed = zeroed && out[i] == 0.0f;
  if (frames <= 0 || channels != SdlAudioOutput::kChannels || rate != SdlAudioOutput::kRate ||
      !zeroed)
    pulls.shapeOk = false;
  out[0] = 0.25f;  // something to convert and play
  ++pulls.calls;
}

TEST(SdlAudioTest, TheDeviceThreadPullsStereo48kHzAndStopsWhenClosed) {
  const struct {
    const char* asked;
  } cases[] = {{"dummy"}, {"no-such-driver"}};
  for (const auto& c : cases) {
    ::setenv("SDL_AUDIODRIVER", c.asked, 1);
    Pulls pulls;
    auto output = SdlAudioOutput::Open(&Count, &pulls);
    ASSERT_TRUE(output) << c.asked;
    EXPECT_EQ(output->driver(), "dummy") << c.asked;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (pulls.calls < 3 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(pulls.calls, 3) << c.asked;
    EXPECT_TRUE(pulls.shapeOk) << c.asked;
    output.reset();
    const int after = pulls.calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(pulls.calls, after) << c.asked << ": pulled after it was closed";
  }
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace eng
