// prefs.json as found on disk, read by the preference store, with the game's
// own reaction to a bad record (the key falls back) on top.
//
// Property: what was read, once saved, reads back equal, key for key and in
// the same order, and the saved file is clean (nothing set aside on reading).
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/platform/preference_store.h"
#include "tests/fuzz/fuzz_support.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLog();
  const fs::path& dir = fuzz::ScratchDir();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
  std::ofstream(dir / "prefs.json", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  eng::PreferenceStore store;
  store.Open(dir);
  // Half the inputs also take the path of a record the game cannot read, as
  // the game takes it for a "progress" of a kind the store does not hold.
  if (size % 2 == 1 && (store.HasKey("progress") || !store.DroppedKind("progress").empty()))
    store.FallBackKey("progress", "unreadable record");
  const std::vector<eng::PreferenceStore::Entry> read = store.entries();
  FUZZ_CHECK(store.Flush());

  const auto setAside = [&] {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir, ec))
      n += e.path().filename().string().find(".bad-") != std::string::npos;
    return n;
  };
  const size_t before = setAside();
  eng::PreferenceStore again;
  FUZZ_CHECK(again.Open(dir));
  FUZZ_CHECK(setAside() == before);
  FUZZ_CHECK(again.source() == eng::PreferenceStore::LoadSource::Main);
  FUZZ_CHECK(again.entries().size() == read.size());
  for (size_t i = 0; i < read.size(); ++i) {
    FUZZ_CHECK(again.entries()[i].key == read[i].key);
    FUZZ_CHECK(again.entries()[i].value == read[i].value);
  }
  return 0;
}
