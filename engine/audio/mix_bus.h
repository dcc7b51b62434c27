#pragma once
// AudioMixBus: the only thing the game thread and the audio thread share.
// Once a frame the game publishes what should sound (clip, gain, pitch, where
// playback starts); the output device's thread calls MixInto whenever it
// needs samples. Clips are immutable and held by shared_ptr, so the audio
// thread never touches a game object; the lock is held only to copy the
// published list, never while mixing.
#include <cstdint>
#include <memory>
#include <mutex>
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
  // Game thread. Replaces the published voices.
  void Publish(const std::vector<VoiceState>& voices);
  // Audio thread. Adds `frames` interleaved frames of `channels` samples at
  // `rate` Hz into `out` (which the caller has zeroed or filled before).
  void MixInto(float* out, int frames, int channels, int rate);

  // Voices published last (tests, diagnostics).
  size_t publishedCount();

 private:
  struct Cursor {
    uint64_t id;
    uint32_t seek;
    double position;  // frames into the clip
    bool finished;
  };
  void MixVoice(const VoiceState& v, Cursor& c, float* out, int frames, int channels, int rate);

  std::mutex mutex_;
  std::vector<VoiceState> published_;
  // Audio thread only.
  std::vector<VoiceState> mixing_;
  std::vector<Cursor> cursors_, nextCursors_;
};

}  // namespace eng
