#pragma once
// AudioClip: decoded sound, kept as interleaved float samples (-1..1). A clip
// never changes after it is made, so the mixing thread may read it while the
// game holds it too.
//
// Files: WAV (PCM 8/16/24/32-bit integers, 32-bit float) and Ogg Vorbis, of
// up to kMaxAudioClipChannels at up to kMaxAudioClipRate. A file that cannot
// be read gives null and one error naming the file and the fault.
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A file that claims more is refused.
inline constexpr int kMaxAudioClipChannels = 8;
inline constexpr int kMaxAudioClipRate = 384000;  // frames per second

class AudioClip {
 public:
  // `samples` holds frames * channels values, interleaved.
  AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }  // frames per second
  int samples() const { return frames_; }       // frames (per channel)
  const std::vector<float>& data() const { return data_; }
  // Seconds of sound at its own frequency.
  float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }

  // A clip of silence (tests, placeholders).
  static std::shared_ptr<AudioClip> Silence(std::string name, float seconds, int frequency = 44100,
                                            int channels = 1);

 private:
  std::string name_;
  int channels_;
  int frequency_;
  int frames_;
  std::vector<float> data_;
};

// By content (RIFF/WAVE or OggS). `source` names the data in messages (a
// path); the clip is called `clipName`, or `source` when that is empty. Null
// on failure with `error` filled as "<source>: <what>".
std::shared_ptr<AudioClip> DecodeAudioClip(const std::string& source, const uint8_t* data,
                                           size_t size, std::string* error,
                                           const std::string& clipName = {});
std::shared_ptr<AudioClip> DecodeWav(const std::string& source, const uint8_t* data, size_t size,
                                     std::string* error, const std::string& clipName = {});
std::shared_ptr<AudioClip> DecodeOgg(const std::string& source, const uint8_t* data, size_t size,
                                     std::string* error, const std::string& clipName = {});
// Reads and decodes a file; the clip is named `clipName`, or after the file's
// stem when that is empty.
std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path, std::string* error,
                                         const std::string& clipName = {});

// What LoadAudioClip gives, as one value: the clip, or null and the error.
struct AudioClipLoad {
  std::shared_ptr<AudioClip> clip;
  std::string error;
};
// LoadAudioClip on a worker thread of its own: the file is read and decoded
// there, and the frame that asked goes on at once. The worker touches
// nothing but the file and the clip it makes.
std::future<AudioClipLoad> LoadAudioClipAsync(std::string path, std::string clipName = {});

}  // namespace eng
