// An audio clip file in a resource folder, loaded the way the game loads a
// clip: by name through Resources, whose clip reader tells a WAV from an Ogg
// Vorbis file by its first bytes (the file's ending does not decide). Errors
// are expected; a crash, a hang or a sanitizer report is not.
//
// Properties: a file that fails says why, naming the file; a clip that loads
// holds whole frames (frames × channels = samples) at a rate a device can
// play, and every sample is a number within -1..1.
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLog();
  const std::filesystem::path file = fuzz::ScratchDir() / "Fuzzed.wav";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  // A Resources of its own per input: it keeps what it loaded, by name.
  eng::Resources resources;
  resources.SetRoots({fuzz::ScratchDir()});
  std::shared_ptr<eng::AudioClip> clip = resources.Load<eng::AudioClip>("Fuzzed");
  if (!clip) {
    FUZZ_CHECK(resources.lastError().find("Fuzzed.wav") != std::string::npos);
    eng::Log::Info(resources.lastError());  // seen with ZS_FUZZ_LOG=1
    return 0;
  }
  FUZZ_CHECK(clip->name() == "Fuzzed");
  FUZZ_CHECK(clip->channels() >= 1);
  FUZZ_CHECK(clip->frequency() >= 1 && clip->frequency() <= 384000);
  FUZZ_CHECK(clip->samples() >= 0);
  FUZZ_CHECK(clip->data().size() ==
             static_cast<size_t>(clip->samples()) * static_cast<size_t>(clip->channels()));
  for (float s : clip->data()) FUZZ_CHECK(std::isfinite(s) && s >= -1.0f && s <= 1.0f);
  FUZZ_CHECK(std::isfinite(clip->length()) && clip->length() >= 0);
  return 0;
}
