// The saved "progress" text: Base64, then the binary record stream. The same
// bytes are also read as the stream itself, so the record reader is reached
// without having to get through Base64 first.
//
// Properties: a decoded record encodes to a text that decodes to the same
// record; a valid Base64 text is the encoding of what it decodes to;
// normalising is idempotent and what it gives survives a round trip too;
// clamping what the game holds gives a level in range and coins not below
// zero, and changes nothing a second time.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/platform/base64.h"
#include "game/progress/game_progress.h"
#include "game/progress/progress_stream.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void CheckRoundTrip(const game::ProgressReadResult& read) {
  if (!read.ok()) {
    FUZZ_CHECK(!read.error.empty());
    return;
  }
  game::ProgressReadResult again = game::DecodeProgress(game::EncodeProgress(*read.progress));
  FUZZ_CHECK(again.ok());
  FUZZ_CHECK(*again.progress == *read.progress);

  game::DTOGameProgress normal = *read.progress;
  game::NormalizeProgress(normal);
  game::DTOGameProgress twice = normal;
  game::NormalizeProgress(twice);
  FUZZ_CHECK(twice == normal);
  game::ProgressReadResult stored = game::ReadProgressStream(game::WriteProgressStream(normal));
  FUZZ_CHECK(stored.ok() && *stored.progress == normal);

  game::GameProgress::ClampStored(normal);
  FUZZ_CHECK(normal.currency1 >= 0);
  FUZZ_CHECK(normal.currentLevel >= 1 && normal.currentLevel <= game::GameProgress::kMaxLevel);
  game::DTOGameProgress clamped = normal;
  game::GameProgress::ClampStored(clamped);
  FUZZ_CHECK(clamped == normal);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto bytes = eng::Base64Decode(text)) FUZZ_CHECK(eng::Base64Encode(*bytes) == text);
  CheckRoundTrip(game::DecodeProgress(text));
  CheckRoundTrip(game::ReadProgressStream(std::span<const uint8_t>(data, size)));
  return 0;
}
