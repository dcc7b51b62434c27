/*
 * Opens an SDL playback device whose callback hands each zeroed buffer to a mix function, and
 * binds that function to an AudioMixBus for the engine. Open stores the function and its context
 * before any device exists, because the audio thread reads both without a lock, and starts
 * playback only once opening has worked. OpenDevice can run twice on one object, first with the
 * driver SDL picks and then with the dummy one.
 */
#include "engine/platform/sdl/sdl_audio.h"

#include <cstring>

#include "engine/audio/mix_bus.h"
#include "engine/core/log.h"

namespace eng {

bool SdlAudioOutput::OpenDevice(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioOutput::Callback;
  want.userdata = this;
  // No change flags: SDL converts to whatever the card wants, so the mixer
  // always sees the format above.
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    why = SDL_GetError();
    // A failed attempt undoes its own init, so the retry initialises audio again under the new
    // hint and the destructor does not quit it a second time.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  return true;
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(MixFunction mix, void* context) {
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
  out->mix_ = mix;
  out->context_ = context;
  std::string why;
  if (!out->OpenDevice(why)) {
    const char* asked = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    const std::string named = asked && *asked ? std::string(" \"") + asked + "\"" : "";
    // When the dummy driver was the one asked for, a retry would only repeat the failure.
    if (asked && std::strcmp(asked, "dummy") == 0) {
      Log::Warning("no sound: SDL's dummy audio driver did not open (" + why + "); playing silently");
      return nullptr;
    }
    Log::Warning("no sound device: the audio driver" + named + " gave none (" + why +
                 "); mixing into SDL's dummy driver");
    // The hint overrides the environment only for this retry.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = out->OpenDevice(why);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) {
      Log::Warning("no sound: SDL's dummy audio driver did not open either (" + why +
                   "); playing silently");
      return nullptr;  // the destructor quits SDL again if nothing else uses it
    }
  }
  // SDL opens devices paused, so callbacks begin after this call.
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  // Closing waits for a callback that is running, so none runs after this.
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Another SDL user, such as an open window, keeps its subsystem up and so prevents the full
  // shutdown here.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlAudioOutput::SetPaused(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioOutput::Callback(void* self, Uint8* stream, int bytes) {
  std::memset(stream, 0, static_cast<size_t>(bytes));
  auto* out = static_cast<SdlAudioOutput*>(self);
  // A frame is two floats, 8 bytes, so a buffer of 8192 bytes holds 1024 frames.
  const int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
  if (out->mix_) out->mix_(out->context_, reinterpret_cast<float*>(stream), frames, kChannels, kRate);
}

void SdlAudioBackend::Start(std::shared_ptr<AudioMixBus> bus) {
  bus_ = std::move(bus);
  // The device gets a bare pointer, so bus_ has to hold the mixer for as long as callbacks can
  // run.
  output_ = SdlAudioOutput::Open(
      [](void* context, float* out, int frames, int channels, int rate) {
        static_cast<AudioMixBus*>(context)->MixInto(out, frames, channels, rate);
      },
      bus_.get());
  if (output_) Log::Info("sound: " + output_->driver() + " audio at 48000 Hz, stereo");
}

void SdlAudioBackend::Stop() {
  output_.reset();  // the device stops before the bus can go
  bus_.reset();
}

void SdlAudioBackend::SetPaused(bool paused) {
  if (output_) output_->SetPaused(paused);
}

}  // namespace eng
