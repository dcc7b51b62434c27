#pragma once
// AudioMixBus: the only thing the game thread and the audio thread share.
// Once a frame the game publishes what should sound (clip, gain, pitch, where
// playback starts); the output's thread calls MixInto whenever it needs
// samples.
//
// The hand-over takes no lock and allocates nothing once the bus is made:
// three fixed lists of voices change hands through one atomic index (the game
// fills its own, swaps it into the middle; the mixer swaps the middle for
// its own when a newer one is there). So the audio thread never waits for the
// game, never copies a list and never frees a clip: a list it has finished
// with goes back to the game thread, which drops the old clips when it fills
// that list again. Clips are immutable and held by shared_ptr, so the mixer
// never touches a game object.
//
// Gains change smoothly: a voice whose gain differs from the one it was last
// mixed at moves to it over the buffer, so a fade stepped once a frame does
// not click.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class AudioClip;

struct VoiceState {
  uint64_t id = 0;       // stable while the same playback goes on
  uint32_t seek = 0;     // changes when playback restarts or jumps
  std::shared_ptr<const AudioClip> clip;
  double startTime = 0;  // seconds into the clip, where a new or moved voice begins
  float gain = 1;        // linear, mixer groups and mute included
  float pitch = 1;       // playback speed factor
  bool loop = false;
};

class AudioMixBus {
 public:
  // Voices past this many in one Publish are not heard (and counted).
  static constexpr size_t kMaxVoices = 128;

  AudioMixBus();
  AudioMixBus(const AudioMixBus&) = delete;
  AudioMixBus& operator=(const AudioMixBus&) = delete;

  // Game thread. Replaces the published voices.
  void Publish(const std::vector<VoiceState>& voices);
  // Audio thread (one at a time). Adds `frames` interleaved frames of
  // `channels` samples at `rate` Hz into `out`, which the caller has zeroed
  // or filled before. Clips of another rate are resampled (linearly).
  void MixInto(float* out, int frames, int channels, int rate);

  // Game thread: voices published last, and voices ever left out because a
  // Publish held more than kMaxVoices.
  size_t publishedCount() const { return publishedCount_; }
  size_t droppedVoices() const { return dropped_; }

 private:
  struct Cursor {
    uint64_t id;
    uint32_t seek;
    double position;  // frames into the clip
    float gain;       // the gain its last buffer ended at
    bool finished;
  };
  static constexpr int kFresh = 4;  // in middle_: not yet taken by the mixer
  void MixVoice(const VoiceState& v, Cursor& c, float* out, int frames, int channels, int rate);

  std::array<std::vector<VoiceState>, 3> slots_;
  int back_ = 0;                // the game thread's list
  std::atomic<int> middle_{1};  // the list in between, | kFresh when newly published
  int front_ = 2;               // the audio thread's list
  size_t publishedCount_ = 0;
  size_t dropped_ = 0;
  // Audio thread only.
  std::vector<Cursor> cursors_, nextCursors_;
};

}  // namespace eng
