// A WAV file's bytes straight into the WAV decoder, then through the mixer.
// Errors are expected; a crash, a hang or a sanitizer report is not.
//
// Properties: a file that fails says why, naming its source; a clip that
// decodes passes the checks every clip must (see decoded_clip_checks.h).
#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"
#include "tests/fuzz/decoded_clip_checks.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLog();
  std::string error;
  const auto clip = eng::DecodeWav("fuzzed.wav", data, size, &error, "Fuzzed");
  if (!clip) {
    FUZZ_CHECK(error.rfind("fuzzed.wav: ", 0) == 0 && error.size() > 12);
    return 0;
  }
  FUZZ_CHECK(error.empty() && clip->name() == "Fuzzed");
  fuzz::CheckDecodedClip(clip);
  return 0;
}
