// An Ogg Vorbis file's bytes straight into the Ogg decoder, then through the
// mixer. Errors are expected; a crash, a hang or a sanitizer report is not.
//
// Nearly every mutation breaks a page checksum, and the Ogg layer drops such
// a page before the Vorbis decoder sees it; so each input is decoded a second
// time with its checksums set right, and the decoder meets the mutated
// headers and packets.
//
// Properties: a file that fails says why, naming its source; a clip that
// decodes passes the checks every clip must (see decoded_clip_checks.h).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "tests/engine/audio/ogg_pages.h"
#include "tests/fuzz/decoded_clip_checks.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void Decode(const uint8_t* data, size_t size) {
  std::string error;
  const auto clip = eng::DecodeOgg("fuzzed.ogg", data, size, &error, "Fuzzed");
  if (!clip) {
    FUZZ_CHECK(error.rfind("fuzzed.ogg: ", 0) == 0 && error.size() > 12);
    return;
  }
  FUZZ_CHECK(error.empty() && clip->name() == "Fuzzed");
  fuzz::CheckDecodedClip(clip);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLog();
  Decode(data, size);
  std::vector<uint8_t> fixed(data, data + size);
  eng::test::FixOggChecksums(fixed);
  if (size > 0 && std::memcmp(fixed.data(), data, size) != 0) Decode(fixed.data(), fixed.size());
  return 0;
}
