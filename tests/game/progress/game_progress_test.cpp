/*
 * Starts the whole game on prepared save files and checks what the progress holds after loading,
 * and what lies on disk after quitting or losing focus. PrefsWith encodes a record and its flags
 * into the text given to GameRun, Progress reads the loaded state, and ReadPrefs and BadFiles look
 * into the run's data directory. Two outcomes are kept apart: an unreadable value sets the file
 * aside under a .bad- name, while a readable value out of range is clamped and the file stays
 * where it is.
 */
#include "game/progress/game_progress.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "game/core/game_global.h"
#include "game/progress/progress_stream.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::GameRun;

GameProgress& Progress() { return *GameGlobal::Instance().gameProgress; }

// Parsing is told not to throw. A missing or broken file gives a discarded value, which is no
// object, so the caller's own checks fail instead of the test stopping on an exception.
nlohmann::json ReadPrefs(const std::filesystem::path& dir) {
  std::ifstream in(dir / "prefs.json");
  return nlohmann::json::parse(in, nullptr, false);
}

// Builds a complete save with the record and all four flags. Tests pass a vibration of 0 where
// they need a flag that differs from its default of 1, to tell a value that was read from one that
// fell back.
std::string PrefsWith(const DTOGameProgress& p, int vibration = 1) {
  nlohmann::ordered_json j;
  j["progress"] = EncodeProgress(p);
  j["useVibration"] = vibration;
  j["useSound"] = 1;
  j["useControll"] = 1;
  j["disableAdds"] = 0;
  return j.dump();
}

std::vector<std::filesystem::path> BadFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".bad-") != std::string::npos) out.push_back(e.path());
  return out;
}

// An empty data directory must give the same record as FirstRun, with every flag on except
// disableAdds.
TEST(GameProgressTest, FirstRunMakesTheDefaultRecordAndFlags) {
  GameRun run;
  ASSERT_TRUE(run.started()) << run.startError();
  GameProgress& p = Progress();
  EXPECT_TRUE(p.dataLoaded);
  EXPECT_EQ(p.myProgress, DTOGameProgress::FirstRun());
  EXPECT_EQ(p.myProgress.skins.size(), 12u);
  EXPECT_EQ((std::vector<int>{p.useVibration, p.useSound, p.useControll, p.disableAdds}),
            (std::vector<int>{1, 1, 1, 0}));
}

// The changes are made in memory only and no save is asked for, so finding them in the file shows
// that quitting itself writes it.
TEST(GameProgressTest, QuittingWritesTheRecordInMemory) {
  GameRun run;
  ASSERT_TRUE(run.started());
  Progress().myProgress.currency1 = 321;
  Progress().myProgress.currentLevel = 7;
  Progress().useSound = 0;
  run.Quit();
  nlohmann::json prefs = ReadPrefs(run.dataDir());
  ASSERT_TRUE(prefs.is_object());
  ProgressReadResult stored = DecodeProgress(prefs["progress"].get<std::string>());
  ASSERT_TRUE(stored.ok()) << stored.error;
  EXPECT_EQ(*stored.progress, Progress().myProgress);
  EXPECT_EQ(prefs["useSound"], 0);
}

TEST(GameProgressTest, AStoredRecordWithEightSkinsComesBackWithTwelve) {
  struct Case {
    int storedSkin, loadedSkin;
  };
  // The skin number is checked against the lengthened list of 12, not the stored 8: 9 and 11 are
  // kept though the old list was shorter than that, and 12 is one past the end and becomes 0.
  for (Case c : {Case{9, 9}, Case{11, 11}, Case{12, 0}}) {
    DTOGameProgress old = DTOGameProgress::FirstRun();
    // All eight stored skins are owned, so index 7 shows that old entries survive and index 8 that
    // the added ones start as not owned.
    old.skins.assign(8, 1);
    old.skins[0] = 0;  // index 0 is always owned again
    old.currentSkin = c.storedSkin;
    GameRun run(PrefsWith(old));
    ASSERT_TRUE(run.started());
    const DTOGameProgress& p = Progress().myProgress;
    ASSERT_EQ(p.skins.size(), 12u);
    EXPECT_EQ(p.skins[0], 1);
    EXPECT_EQ(p.skins[7], 1);
    EXPECT_EQ(p.skins[8], 0);
    EXPECT_EQ(p.currentSkin, c.loadedSkin) << "stored " << c.storedSkin;
  }
}

TEST(GameProgressTest, LosingAndRegainingFocusKeepsTheRecordAndSavesAllKeys) {
  GameRun run;
  ASSERT_TRUE(run.started());
  Progress().myProgress.currency1 = 55;
  const DTOGameProgress before = Progress().myProgress;
  // The file is read straight after this call with no frame between, so the save has to be
  // finished before NotifyFocus returns.
  run.world().NotifyFocus(false);
  nlohmann::json prefs = ReadPrefs(run.dataDir());
  for (const char* key : {"progress", "useVibration", "useSound", "useControll", "disableAdds"})
    EXPECT_TRUE(prefs.contains(key)) << key;
  // Coming back must not replace the record in memory, and neither must a pause and resume.
  run.world().NotifyFocus(true);
  EXPECT_EQ(Progress().myProgress, before);
  run.world().NotifyPause(true);
  run.world().NotifyPause(false);
  EXPECT_EQ(Progress().myProgress, before);
}

// No backup is given, so the record can only fall back to the first-run one. The flag is read on
// its own: 0 survives beside a bad progress, but text that is no JSON yields no flag and leaves
// the default 1.
TEST(GameProgressTest, AnUnreadableSaveIsKeptAsideAndTheGameGoesOn) {
  struct Case {
    const char* what;
    std::string prefs;
    int vibration;  // what was readable stays: only the record falls back
  };
  const Case cases[] = {
      {"not JSON", "{ this is not json", 1},
      {"progress not Base64", R"({"progress":"***","useVibration":0})", 0},
      {"progress not a record", R"({"progress":"AAECAwQ=","useVibration":0})", 0},
  };
  for (const Case& c : cases) {
    eng::LogCapture log;
    GameRun run(c.prefs);
    ASSERT_TRUE(run.started()) << c.what;
    EXPECT_EQ(Progress().myProgress, DTOGameProgress::FirstRun()) << c.what;
    EXPECT_EQ(Progress().useVibration, c.vibration) << c.what;
    EXPECT_GE(log.Count(eng::LogLevel::Error), 1u) << c.what;
    auto bad = BadFiles(run.dataDir());
    ASSERT_EQ(bad.size(), 1u) << c.what;
    std::ifstream kept(bad[0]);
    std::string content((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(content, c.prefs) << c.what << ": the bad file is kept as it was";
  }
}

TEST(GameProgressTest, ABadSaveFallsBackToTheBackup) {
  DTOGameProgress good = DTOGameProgress::FirstRun();
  good.currentLevel = 4;
  good.currency1 = 99;
  eng::LogCapture log;
  // The last argument is the text of the backup file. Its vibration is 0 and the main file's is 1,
  // so the 1 expected below proves that only the record came from the backup.
  GameRun run(std::string(R"({"progress":"not base64!","useVibration":1})"), std::nullopt, 1,
              PrefsWith(good, 0));
  ASSERT_TRUE(run.started());
  EXPECT_EQ(Progress().myProgress, good);
  EXPECT_EQ(Progress().useVibration, 1) << "the flags of the newer file, which were readable, stay";
  EXPECT_EQ(BadFiles(run.dataDir()).size(), 1u);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "progress"));
}

TEST(GameProgressTest, ABadFlagTakesItsDefaultAndEverythingElseIsKept) {
  DTOGameProgress good = DTOGameProgress::FirstRun();
  good.currentLevel = 4;
  good.currency1 = 99;
  // Neither a boolean nor a number with a fraction part counts as an integer flag, even where the
  // value would equal 1.
  for (const char* bad : {"true", "1.0"}) {
    nlohmann::ordered_json prefs = nlohmann::ordered_json::parse(PrefsWith(good, 0));
    prefs["useSound"] = nlohmann::ordered_json::parse(bad);
    // Stored as 0, against a default of 1, so the expected 0 shows that one bad flag does not
    // reset its neighbours.
    prefs["useControll"] = 0;
    eng::LogCapture log;
    GameRun run(prefs.dump());
    ASSERT_TRUE(run.started()) << bad;
    EXPECT_EQ(Progress().myProgress, good) << bad;
    EXPECT_EQ((std::vector<int>{Progress().useVibration, Progress().useSound,
                                Progress().useControll}),
              (std::vector<int>{0, 1, 0}))
        << bad;
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u) << bad;
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "\"useSound\"")) << bad;
    EXPECT_EQ(BadFiles(run.dataDir()).size(), 1u) << bad << ": the file is kept for inspection";
  }
}

// The skins list has its full length here, so nothing is repaired on loading and even skin 30 of
// 12 stays. Code that uses such a number as an index has to check it itself, as SafeIndex does.
TEST(GameProgressTest, OutOfRangeSelectionsWithRightLengthsAreKeptAsStored) {
  DTOGameProgress odd = DTOGameProgress::FirstRun();
  odd.currentSkin = 30;
  odd.currentBiome = 17;
  GameRun run(PrefsWith(odd));
  ASSERT_TRUE(run.started());
  EXPECT_EQ(Progress().myProgress, odd);
}

// Each value is valid JSON but not the string a record is stored as, so the file parses and only
// the progress is refused.
TEST(GameProgressTest, AProgressOfAnyWrongKindTakesTheBackupAndKeepsTheFile) {
  DTOGameProgress good = DTOGameProgress::FirstRun();
  good.currentLevel = 12;
  good.currency1 = 345;
  good.skins[3] = 1;
  const std::string backup = PrefsWith(good, 0);
  for (const char* bad : {"null", "true", "[]", "{}", "99999999999", "123"}) {
    SCOPED_TRACE(bad);
    // The main file is built around a first-run record and the backup around a different one, so
    // taking the wrong source cannot pass unnoticed.
    nlohmann::ordered_json prefs = nlohmann::ordered_json::parse(PrefsWith(DTOGameProgress::FirstRun()));
    prefs["progress"] = nlohmann::ordered_json::parse(bad);
    const std::string content = prefs.dump();
    std::filesystem::path dir;
    {
      GameRun run(content, std::nullopt, 1, backup);
      ASSERT_TRUE(run.started());
      EXPECT_EQ(Progress().myProgress, good);
      auto kept = BadFiles(run.dataDir());
      ASSERT_EQ(kept.size(), 1u);
      std::ifstream in(kept[0]);
      EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), content)
          << "the set-aside copy is the file as it was";
      // Quitting saves again, which is the moment a wrong record could reach the main file or the
      // backup. Both are read back afterwards.
      run.Quit();
      // The save holds the backup's record, and the backup is still the good
      // file: no first-run record was ever copied over it.
      ProgressReadResult saved = DecodeProgress(ReadPrefs(run.dataDir())["progress"].get<std::string>());
      ASSERT_TRUE(saved.ok());
      EXPECT_EQ(*saved.progress, good);
      std::ifstream bak(run.dataDir() / "prefs.json.bak");
      EXPECT_EQ(std::string((std::istreambuf_iterator<char>(bak)), {}), backup);
    }
  }
}

TEST(GameProgressTest, VolumesAndFlagsBeyondAnyRangeAreClampedAlone) {
  DTOGameProgress good = DTOGameProgress::FirstRun();
  good.currency1 = 77;
  struct Case {
    const char* key;
    const char* stored;
    float volume;  // musicVolume read, for the volume keys
    int flag;      // the flag read, for the flag keys
  };
  // A volume is limited to 0 to 1, so 3000000000 reads as 1 and any negative as 0. A flag is
  // limited only to what 32 bits hold: 99999999999 becomes INT32_MAX, not 1. The column that does
  // not belong to the key is left at 0 and not looked at.
  const Case cases[] = {
      {"musicVolume", "1e400", 1, 0},
      {"musicVolume", "-1e400", 0, 0},
      {"musicVolume", "-3000000000", 0, 0},
      {"musicVolume", "3000000000", 1, 0},
      {"useSound", "99999999999", 0, INT32_MAX},
      {"useSound", "-3000000000", 0, INT32_MIN},
      {"useSound", "1e400", 0, INT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.stored);
    nlohmann::ordered_json prefs = nlohmann::ordered_json::parse(PrefsWith(good, 0));
    std::string content = prefs.dump();
    // The number is spliced in as text before the closing brace because 1e400 is beyond a double
    // and could not be set through the JSON library. For useSound the key then stands twice in the
    // file, and the value expected is that of the second.
    content.insert(content.size() - 1, std::string(",\"") + c.key + "\":" + c.stored);
    eng::LogCapture log;
    GameRun run(content);
    ASSERT_TRUE(run.started());
    EXPECT_EQ(Progress().myProgress, good);
    EXPECT_EQ(Progress().useVibration, 0) << "every other key is kept";
    // The string_view makes this a comparison of the text; comparing the two char pointers would
    // compare addresses.
    if (std::string_view(c.key) == "musicVolume")
      EXPECT_EQ(Progress().musicVolume, c.volume);
    else
      EXPECT_EQ(Progress().useSound, c.flag);
    ASSERT_EQ(log.Count(eng::LogLevel::Error), 1u);
    std::string line;
    for (const auto& l : log.lines())
      if (l.level == eng::LogLevel::Error) line = l.text;
    // The message must name the key and must not complain of a wrong type, since the value is a
    // number and merely too large or too small.
    EXPECT_NE(line.find(std::string("\"") + c.key + "\""), std::string::npos) << line;
    EXPECT_EQ(line.find("not an integer, a number"), std::string::npos) << line;
    EXPECT_TRUE(BadFiles(run.dataDir()).empty()) << "a clamped value is no bad file";
  }
}

TEST(GameProgressTest, ARecordOutsideWhatTheGameHoldsIsClampedWhenRead) {
  struct Case {
    int32_t level, coins;
    int32_t levelRead, coinsRead;
    // One error is logged for each field that was changed: none when both are in range, and two
    // when level and coins are both clamped.
    size_t lines;
  };
  // Levels run from 1 to kMaxLevel and coins start at 0. Level 0 is read as 1 and -40 coins as 0,
  // while kMaxLevel with 0 coins sits on both limits and passes untouched.
  const Case cases[] = {
      {5, -40, 5, 0, 1},
      {0, 10, 1, 10, 1},
      {-2, 10, 1, 10, 1},
      {2147483647, INT32_MIN, GameProgress::kMaxLevel, 0, 2},
      {GameProgress::kMaxLevel, 0, GameProgress::kMaxLevel, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.coins));
    DTOGameProgress stored = DTOGameProgress::FirstRun();
    stored.currentLevel = c.level;
    stored.currency1 = c.coins;
    const std::string content = PrefsWith(stored);
    eng::LogCapture log;
    GameRun run(content);
    ASSERT_TRUE(run.started());
    EXPECT_EQ(Progress().myProgress.currentLevel, c.levelRead);
    EXPECT_EQ(Progress().myProgress.currency1, c.coinsRead);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), c.lines);
    EXPECT_TRUE(BadFiles(run.dataDir()).empty());
    // The game is still running here, so this shows that loading alone does not write the clamped
    // values back.
    std::ifstream in(run.dataDir() / "prefs.json");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), content) << "the file is kept";
  }
}

// The last case starts from INT32_MAX, where adding 1 before comparing would overflow a signed
// integer. The limit has to be tested first.
TEST(GameProgressTest, TheNextLevelStopsAtTheHighest) {
  EXPECT_EQ(GameProgress::NextLevel(1), 2);
  EXPECT_EQ(GameProgress::NextLevel(GameProgress::kMaxLevel - 1), GameProgress::kMaxLevel);
  EXPECT_EQ(GameProgress::NextLevel(GameProgress::kMaxLevel), GameProgress::kMaxLevel);
  EXPECT_EQ(GameProgress::NextLevel(INT32_MAX), GameProgress::kMaxLevel);
}

// The second argument is the number of entries, so 6 of 6 is already one past the end. The valid
// index logs nothing, which leaves two errors for the two bad ones.
TEST(GameProgressTest, SafeIndexFallsBackToZeroWithAnError) {
  eng::LogCapture log;
  EXPECT_EQ(GameProgress::SafeIndex(3, 6, "currentPet"), 3);
  EXPECT_EQ(GameProgress::SafeIndex(6, 6, "currentPet"), 0);
  EXPECT_EQ(GameProgress::SafeIndex(-1, 6, "currentPet"), 0);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2u);
}

}  // namespace
}  // namespace game
