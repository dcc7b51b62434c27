// Reading a hostile "progress" text of about 1 MB. A save is read at start-up
// and on every resume, so reading must stay linear in the text: these
// streams are made to hit the costs that grow fastest with their size (a
// class with a hundred thousand members, each name checked against the
// others; a long member list reused by thousands of records).
//
// And the cost of one save as the game makes it at the end of every stage
// and after every purchase: the settings and the record written, the old
// file copied to the backup, each through a temporary file flushed to disk.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/platform/base64.h"
#include "engine/platform/preference_store.h"
#include "game/progress/game_progress.h"
#include "game/progress/progress_stream.h"

namespace {

constexpr size_t kTextBytes = 1 << 20;  // Base64 text
constexpr size_t kStreamBytes = kTextBytes / 4 * 3;

class StreamBytes {
 public:
  void Byte(uint8_t b) { out.push_back(b); }
  void Int(int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  }
  void String(const std::string& s) {
    auto n = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      out.push_back(n ? static_cast<uint8_t>(b | 0x80) : b);
    } while (n);
    out.insert(out.end(), s.begin(), s.end());
  }
  // Header and library, as the game writes them.
  void Start() {
    Byte(0x00);
    Int(1);
    Int(-1);
    Int(1);
    Int(0);
    Byte(0x0C);
    Int(2);
    String("GameLogic");
  }
  // A class record of boolean members (one byte of value each).
  void ClassHeader(int32_t id, const std::vector<std::string>& names) {
    Byte(0x05);
    Int(id);
    String("DTOGameProgress");
    Int(static_cast<int32_t>(names.size()));
    for (const std::string& n : names) String(n);
    for (size_t i = 0; i < names.size(); ++i) Byte(0);  // primitive
    for (size_t i = 0; i < names.size(); ++i) Byte(1);  // boolean
    Int(2);
  }
  std::string Text() {
    Byte(0x0B);
    return eng::Base64Encode(out);
  }
  std::vector<uint8_t> out;
};

// Three-letter names, all different.
std::string Name(size_t i) {
  std::string s(3, 'a');
  for (char& c : s) {
    c = static_cast<char>('A' + i % 52 + (i % 52 >= 26 ? 6 : 0));
    i /= 52;
  }
  return s;
}

// One class whose members fill the stream.
std::string ManyMembers() {
  StreamBytes s;
  s.Start();
  const size_t count = (kStreamBytes - 64) / 7;  // name 4 + kind 1 + type 1 + value 1
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) names.push_back(Name(i));
  s.ClassHeader(1, names);
  for (size_t i = 0; i < count; ++i) s.Byte(1);
  return s.Text();
}

// Half the stream a class with one long-named member, the other half records
// of that class (ten bytes each) that refer to it by id.
std::string ReusedMembers() {
  StreamBytes s;
  s.Start();
  s.ClassHeader(1, {std::string(kStreamBytes / 2, 'm')});
  s.Byte(1);
  for (int32_t id = 10; s.out.size() + 16 < kStreamBytes; ++id) {
    s.Byte(0x01);  // class with id
    s.Int(id);
    s.Int(1);
    s.Byte(1);
  }
  return s.Text();
}

void Read(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    game::ProgressReadResult r = game::DecodeProgress(text);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["text_bytes"] = static_cast<double>(text.size());
}

void BM_ReadProgressManyMembers(benchmark::State& state) { Read(state, ManyMembers()); }
BENCHMARK(BM_ReadProgressManyMembers)->Unit(benchmark::kMillisecond);

void BM_ReadProgressReusedMembers(benchmark::State& state) { Read(state, ReusedMembers()); }
BENCHMARK(BM_ReadProgressReusedMembers)->Unit(benchmark::kMillisecond);

// The saved record as the game writes it, for scale.
void BM_ReadProgressGameRecord(benchmark::State& state) {
  Read(state, game::EncodeProgress(game::DTOGameProgress::FirstRun()));
}
BENCHMARK(BM_ReadProgressGameRecord);

// GameProgress::SetData on a real data folder: by default under the system's
// temporary folder; ZS_BENCH_DATA_DIR points it at the disk a player's save
// would be on.
void BM_SaveProgress(benchmark::State& state) {
  namespace fs = std::filesystem;
  const char* base = std::getenv("ZS_BENCH_DATA_DIR");
  const fs::path dir = fs::path(base && *base ? base : fs::temp_directory_path().string()) /
                       ("zs_bench_save_" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);
  {
    eng::World world;
    eng::PreferenceStore& store = world.Service<eng::PreferenceStore>();
    if (!store.Open(dir)) {
      state.SkipWithError("the data folder cannot take a save");
      return;
    }
    game::GameProgress& progress = world.CreateEntity("Global").AddComponent<game::GameProgress>();
    // A late game's record: everything owned.
    for (auto* owned : {&progress.myProgress.habilities, &progress.myProgress.pets, &progress.myProgress.skins})
      for (int32_t& item : *owned) item = 1;
    progress.myProgress.currentLevel = 120;
    for (auto _ : state) {
      progress.myProgress.currency1 += 1;
      progress.SetData();
      if (!store.lastFlushOk()) {
        state.SkipWithError("a save failed");
        break;
      }
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(store.MainPath(), ec));
  }
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
