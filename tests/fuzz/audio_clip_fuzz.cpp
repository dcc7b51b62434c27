// An audio clip file in a resource folder, loaded the way the game loads a
// clip: by name through Resources, whose clip reader tells a WAV from an Ogg
// Vorbis file by its first bytes (the file's ending does not decide). Errors
// are expected; a crash, a hang or a sanitizer report is not.
//
// Nearly every mutation of an Ogg file breaks a page checksum, and the Ogg
// layer drops such a page before the decoder sees it; so an Ogg input is also
// loaded with its checksums set right, and the decoder meets the mutated
// headers and packets.
//
// Properties: a file that fails says why, naming the file; a clip that loads
// holds whole frames (frames × channels = samples) of a channel count and at
// a rate a device can play, and every sample is a number within -1..1.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "tests/engine/audio/ogg_pages.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void LoadClip(const uint8_t* data, size_t size) {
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
    return;
  }
  FUZZ_CHECK(clip->name() == "Fuzzed");
  FUZZ_CHECK(clip->channels() >= 1 && clip->channels() <= eng::kMaxAudioClipChannels);
  FUZZ_CHECK(clip->frequency() >= 1 && clip->frequency() <= eng::kMaxAudioClipRate);
  FUZZ_CHECK(clip->samples() >= 0);
  FUZZ_CHECK(clip->data().size() ==
             static_cast<size_t>(clip->samples()) * static_cast<size_t>(clip->channels()));
  for (float s : clip->data()) FUZZ_CHECK(std::isfinite(s) && s >= -1.0f && s <= 1.0f);
  FUZZ_CHECK(std::isfinite(clip->length()) && clip->length() >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLog();
  LoadClip(data, size);
  if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) {
    std::vector<uint8_t> fixed(data, data + size);
    eng::test::FixOggChecksums(fixed);
    if (std::memcmp(fixed.data(), data, size) != 0) LoadClip(fixed.data(), fixed.size());
  }
  return 0;
}
