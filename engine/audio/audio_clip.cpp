/*
 * Turns the bytes of a sound file into an AudioClip, either at once or behind a future.
 * LoadAudioClip reads the whole file into memory and passes it to DecodeAudioClip, which picks a
 * decoder from the first four bytes, not from the file's extension. The async form and the asset
 * reader registered at the end both go through LoadAudioClip, so a fault is reported in the same
 * words on each route.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/assets/asset_kinds.h"

namespace eng {

// The frame count is taken from `samples` before the vector is moved into data_, which relies on
// frames_ being declared ahead of data_. Seven values at 2 channels give 3 frames, and data_ is
// cut to 6 values.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(std::max(channels, 1)),
      frequency_(std::max(frequency, 1)),
      frames_(static_cast<int>(samples.size() / static_cast<size_t>(std::max(channels, 1)))),
      data_(std::move(samples)) {
  // A trailing partial frame would be read past by the mixer.
  data_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, float seconds, int frequency,
                                              int channels) {
  // Adding 0.5 rounds to the nearest frame: 0.0001 s at 44100 Hz is 4.41, so 4 frames. Negative
  // seconds give an empty clip.
  const int frames = std::max(0, static_cast<int>(seconds * static_cast<float>(frequency) + 0.5f));
  return std::make_shared<AudioClip>(
      std::move(name), channels, frequency,
      std::vector<float>(static_cast<size_t>(frames) * static_cast<size_t>(std::max(channels, 1))));
}

std::shared_ptr<AudioClip> DecodeAudioClip(const std::string& source, const uint8_t* data,
                                           size_t size, std::string* error,
                                           const std::string& clipName) {
  // The size test keeps memcmp inside the data; anything shorter than four bytes ends in the error
  // below.
  if (size >= 4 && std::memcmp(data, "OggS", 4) == 0)
    return DecodeOgg(source, data, size, error, clipName);
  if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0)
    return DecodeWav(source, data, size, error, clipName);
  if (error) *error = source + ": not a WAV or Ogg Vorbis file";
  return nullptr;
}

std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path, std::string* error,
                                         const std::string& clipName) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot open audio file";
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    if (error) *error = path + ": read error";
    return nullptr;
  }
  // Messages name the path; the clip itself goes by its short name.
  const std::string name = clipName.empty() ? std::filesystem::path(path).stem().string() : clipName;
  return DecodeAudioClip(path, bytes.data(), bytes.size(), error, name);
}

std::future<AudioClipLoad> LoadAudioClipAsync(std::string path, std::string clipName) {
  // The lambda owns both strings, so the worker never refers to the caller's.
  auto load = [path = std::move(path), clipName = std::move(clipName)] {
    AudioClipLoad out;
    out.clip = LoadAudioClip(path, &out.error, clipName);
    return out;
  };
  // The browser build has no threads: there std::async never runs its task
  // and get() waits for ever, so the clip is read at once instead.
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  try {
    // `load` is passed as a copy, so it is still whole for the fallback below if no thread starts.
    // The returned future waits for the load in its destructor, so dropping it early blocks.
    return std::async(std::launch::async, load);
  } catch (const std::system_error&) {
    // No thread to be had: read now, as without threads.
  }
#endif
  // Here the load has finished before the function returns, and get() on this future does not
  // wait.
  std::promise<AudioClipLoad> ready;
  ready.set_value(load());
  return ready.get_future();
}

namespace {

std::shared_ptr<AudioClip> ReadClipAsset(Resources&, const std::string& name,
                                         const std::filesystem::path& file, std::string& error) {
  return LoadAudioClip(file.string(), &error, name);
}

[[maybe_unused]] const bool kRegistered =
    RegisterAssetKind<AudioClip>("AudioClip", {".wav", ".ogg"}, "", ReadClipAsset);

}  // namespace
}  // namespace eng
