#include "engine/platform/sdl/sdl_audio.h"

#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace eng {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(MixFunction mix) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("no sound: SDL audio is unavailable (") + SDL_GetError() +
                 "); playing silently");
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
  out->mix_ = std::move(mix);
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioOutput::Callback;
  want.userdata = out.get();
  // No change flags: SDL converts to whatever the card wants, so the mixer
  // always sees the format above.
  SDL_AudioSpec have{};
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (out->device_ == 0) {
    Log::Warning(std::string("no sound: could not open an audio device (") + SDL_GetError() +
                 "); playing silently");
    return nullptr;  // the destructor quits the subsystem again
  }
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlAudioOutput::SetPaused(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioOutput::Callback(void* self, Uint8* stream, int bytes) {
  std::memset(stream, 0, static_cast<size_t>(bytes));
  auto* out = static_cast<SdlAudioOutput*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
  if (out->mix_) out->mix_(reinterpret_cast<float*>(stream), frames, kChannels, kRate);
}

}  // namespace eng
