/*
 * Runs PreferenceStore against real folders and compares the bytes, file names and log lines it
 * leaves behind. Tests plant a main file and a backup with Write, open a store on the folder,
 * change or flush it, and often open a second store to see what reached the disk. Spoiled files
 * are set aside under a time-stamped name, so those tests pass FixedTime as the clock and can
 * expect kBadName. Disk failures are produced by naming the flush step that shall fail.
 */
#include "engine/platform/preference_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Step = PreferenceStore::FlushStep;
using Source = PreferenceStore::LoadSource;

// 2026-12-23 02:45:01 UTC.
std::chrono::system_clock::time_point FixedTime() {
  return std::chrono::system_clock::time_point(std::chrono::seconds(1797993901));
}
// What a spoiled prefs.json is called once set aside under FixedTime. A spoiled backup gets the
// same stamp after its own name, prefs.json.bak.
constexpr char kBadName[] = "prefs.json.bad-20261223T024501Z";

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    // Process id and counter give each test a folder of its own; remove_all clears what an earlier
    // process with the same id may have left.
    dir = fs::temp_directory_path() /
          ("zs_prefs_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    // Owner rights come back first, since a folder without them cannot be emptied. The error_code
    // overloads matter too: a test may have removed the folder already, and teardown must not
    // throw for it.
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }

  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    // Reads the raw bytes in one go. A file that cannot be opened gives an empty string, not an
    // exception.
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const fs::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  // Names of the folder's files, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // directory_iterator promises no order, so without the sort the comparisons with fixed lists
    // could fail by chance.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path Main() const { return dir / "prefs.json"; }
  fs::path Bak() const { return dir / "prefs.json.bak"; }

  fs::path dir;
};

TEST_F(PreferenceStoreTest, ValuesSurviveAFlushAndReopen) {
  {
    // This store's scope ends before the reopening below, so the values checked there can only
    // come from the disk.
    PreferenceStore store;
    ASSERT_TRUE(store.Open(dir));
    EXPECT_EQ(store.source(), Source::None);
    store.SetString("progress", "AAEAAAD/////");
    store.SetInt("useVibration", 0);
    store.SetInt("useSound", 1);
    store.SetInt("scratch", 5);
    store.SetInt("useSound", -7);
    store.DeleteKey("scratch");
    ASSERT_TRUE(store.Flush());
  }
  // Keys are written in the order they were set, not by the alphabet: useVibration stands before
  // useSound. The deleted key leaves no trace.
  EXPECT_EQ(Read(Main()),
            "{\n  \"progress\": \"AAEAAAD/////\",\n  \"useVibration\": 0,\n  \"useSound\": -7\n}\n");
  EXPECT_EQ(Files(), std::vector<std::string>{"prefs.json"});  // no temporary left behind

  PreferenceStore store;
  ASSERT_TRUE(store.Open(dir));
  EXPECT_EQ(store.source(), Source::Main);
  EXPECT_EQ(store.GetString("progress"), "AAEAAAD/////");
  EXPECT_EQ(store.GetInt("useVibration", 1), 0);
  EXPECT_EQ(store.GetInt("useSound", 1), -7);
  EXPECT_FALSE(store.HasKey("scratch"));
  // A key that was never set gives the caller's default. A key holding the other kind does so too,
  // but logs one error per read, hence the two counted below.
  EXPECT_EQ(store.GetInt("useControll", 1), 1);
  {
    LogCapture log;
    EXPECT_EQ(store.GetInt("progress", 3), 3);
    EXPECT_EQ(store.GetString("useSound", "x"), "x");
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  }
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("progress"));
}

TEST_F(PreferenceStoreTest, FlushKeepsThePreviousFileAsBackup) {
  PreferenceStore store;
  store.Open(dir);
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Flush());
  std::string first = Read(Main());
  // The first flush had no earlier file to keep. The second one finds a main file and preserves
  // its bytes as the backup.
  EXPECT_FALSE(fs::exists(Bak()));
  store.SetInt("a", 2);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(Read(Bak()), first);
  EXPECT_NE(Read(Main()), first);

  // A backup that cannot be written does not stop the save itself.
  LogCapture log;
  // With the backup step failing, the main file moves on to 3 while the backup still holds 1; a
  // working step would have left 2 there.
  store.FailFlushAtForTesting(Step::Backup);
  store.SetInt("a", 3);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(Read(Bak()), first);
  EXPECT_NE(Read(Main()).find("\"a\": 3"), std::string::npos);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "backup"));
}

TEST_F(PreferenceStoreTest, FailedFlushLeavesTheOldFileUntouched) {
  for (Step step : {Step::CreateTemp, Step::Write, Step::SyncFile, Step::Close, Step::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    // Each step starts from an empty folder, so a backup seen later was made within the same
    // round.
    fs::remove_all(dir);
    fs::create_directories(dir);
    PreferenceStore store;
    store.Open(dir);
    store.SetInt("level", 1);
    ASSERT_TRUE(store.Flush());
    std::string old = Read(Main());

    LogCapture log;
    // The store is armed only after one good flush, so there is an old file whose bytes can be
    // compared.
    store.FailFlushAtForTesting(step);
    store.SetInt("level", 2);
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.lastFlushOk());
    EXPECT_EQ(Read(Main()), old);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("prefs.json"));
    // The backup is there although the save failed: the flush puts the old file aside before it
    // reaches the failing step. No temporary file may remain beside the two.
    EXPECT_EQ(Files(), (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));

    // The failure is lifted and nothing is set again: the value 2 stayed in memory through the
    // failed flush, and a plain retry writes it.
    store.FailFlushAtForTesting(std::nullopt);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.lastFlushOk());
    EXPECT_NE(Read(Main()).find("\"level\": 2"), std::string::npos);
  }

  // The new file is in place, but the caller hears that it may not be durable.
  PreferenceStore store;
  store.Open(dir);
  store.FailFlushAtForTesting(Step::SyncFolder);
  LogCapture log;
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "flushing the folder"));
}

TEST_F(PreferenceStoreTest, FolderThatVanishesOrCannotBeMadeIsReported) {
  PreferenceStore store;
  store.Open(dir);
  // The folder goes after a successful Open. Flush does not make it anew but reports that the
  // temporary file could not be created.
  fs::remove_all(dir);
  LogCapture log;
  store.SetInt("a", 1);
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "creating a temporary file"));

  // With a plain file in the folder's place, the subfolder cannot be created whatever rights the
  // test runs with.
  Write(dir, "a file where the folder should be");
  PreferenceStore blocked;
  EXPECT_FALSE(blocked.Open(dir / "sub"));
  blocked.SetInt("a", 4);
  EXPECT_EQ(blocked.GetInt("a"), 4);  // still works in memory
  EXPECT_FALSE(blocked.Flush());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory only"));
  fs::remove(dir);
}

TEST_F(PreferenceStoreTest, BadFileIsQuarantinedAndTheBackupUsed) {
  struct Case {
    const char* content;
    const char* problem;
  };
  // Text cut off inside a string, an empty file, and valid JSON whose top level is a list. An
  // empty file thus counts as damage, not as a fresh start.
  const Case cases[] = {
      {"{\"progress\": \"AAE", "is not valid JSON"},
      {"", "is not valid JSON"},
      {"[1, 2]", "is not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write(Main(), c.content);
    Write(Bak(), "{\"useSound\": 0}");

    LogCapture log;
    PreferenceStore store(FixedTime);
    EXPECT_TRUE(store.Open(dir));
    EXPECT_EQ(store.source(), Source::Backup);
    // The default asked for is 1, so the 0 can only have come from the backup.
    EXPECT_EQ(store.GetInt("useSound", 1), 0);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    const std::string& line = log.lines()[0].text;
    EXPECT_NE(line.find(Main().string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.problem), std::string::npos) << line;
    EXPECT_NE(line.find(kBadName), std::string::npos) << line;
    EXPECT_EQ(Read(dir / kBadName), c.content);
    // The bad file was moved aside, not copied. The flush below therefore finds no main file to
    // keep as backup, and the good backup stays.
    EXPECT_FALSE(fs::exists(Main()));

    // The next save neither touches the quarantined copy nor loses the backup.
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(Read(dir / kBadName), c.content);
    EXPECT_EQ(Read(Bak()), "{\"useSound\": 0}");
  }
}

TEST_F(PreferenceStoreTest, AValueOfTheWrongKindIsDroppedAloneAndTheFileKeptAside) {
  for (const char* bad : {"true", "[]", "{}", "null"}) {
    SCOPED_TRACE(bad);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string content = std::string("{\"progress\": \"AAEC\", \"useSound\": ") + bad +
                                ", \"useVibration\": 0}";
    Write(Main(), content);
    Write(Bak(), "{\"useSound\": 0}");

    LogCapture log;
    PreferenceStore store(FixedTime);
    EXPECT_TRUE(store.Open(dir));
    // One bad value does not discredit the file: the source stays Main and the neighbours on both
    // sides of the bad key are read.
    EXPECT_EQ(store.source(), Source::Main);
    EXPECT_EQ(store.GetString("progress"), "AAEC");
    EXPECT_EQ(store.GetInt("useVibration", 1), 0);
    // The backup does hold a useSound, yet loading does not fetch it; taking a single key from
    // there needs a call to FallBackKey.
    EXPECT_FALSE(store.HasKey("useSound"));
    // The kind is named in nlohmann's own words, so true is reported as boolean and [] as array. A
    // key that was read properly reports an empty kind.
    EXPECT_EQ(store.DroppedKind("useSound"), nlohmann::json::parse(bad).type_name());
    EXPECT_EQ(store.DroppedKind("useVibration"), "");
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    const std::string& line = log.lines()[0].text;
    EXPECT_NE(line.find("wrong kind under \"useSound\""), std::string::npos) << line;
    EXPECT_NE(line.find(kBadName), std::string::npos) << line;
    EXPECT_EQ(Read(dir / kBadName), content);

    // The next save keeps every readable value; the backup stays the last good file.
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(Read(Main()), "{\n  \"progress\": \"AAEC\",\n  \"useVibration\": 0\n}\n");
    EXPECT_EQ(Read(Bak()), "{\"useSound\": 0}");
    EXPECT_EQ(Read(dir / kBadName), content);
  }
}

TEST_F(PreferenceStoreTest, NumbersWithAFractionAreKeptAndReadOnlyAsNumbers) {
  Write(Main(), "{\"volume\": 0.25, \"whole\": 1.0, \"level\": 3, \"name\": \"x\"}");
  LogCapture log;
  PreferenceStore store(FixedTime);
  ASSERT_TRUE(store.Open(dir));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_EQ(Files(), std::vector<std::string>{"prefs.json"});  // nothing set aside
  EXPECT_EQ(store.GetNumber("volume"), 0.25);
  // How a number is written decides its kind: 1.0 is held as a number with a fraction and GetInt
  // refuses it further down, while GetNumber takes the integer 3 as well.
  EXPECT_EQ(store.GetNumber("whole"), 1.0);
  EXPECT_EQ(store.GetNumber("level"), 3.0);
  EXPECT_EQ(store.GetNumber("missing"), std::nullopt);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);

  // Read as the other kinds, each gives the default with one line naming the key.
  struct Case {
    // The getters return different types, so each case carries its whole comparison. The defaults
    // differ from what is stored: GetInt on 1.0 must give 7, not 1.
    std::function<bool()> readsDefault;
    const char* key;
  };
  const Case cases[] = {
      {[&] { return store.GetInt("whole", 7) == 7; }, "whole"},
      {[&] { return store.GetString("volume", "d") == "d"; }, "volume"},
      {[&] { return store.GetNumber("name") == std::nullopt; }, "name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Cleared for each case, so the count of one and the first line belong to this read alone.
    log.Clear();
    EXPECT_TRUE(c.readsDefault());
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.lines()[0].text.find(std::string("\"") + c.key + "\""), std::string::npos);
  }

  // A number that JSON cannot hold is refused and the stored value stays.
  log.Clear();
  store.SetNumber("volume", std::numeric_limits<double>::infinity());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  store.SetNumber("effects", 0.1);
  ASSERT_TRUE(store.Flush());
  PreferenceStore again(FixedTime);
  ASSERT_TRUE(again.Open(dir));
  EXPECT_EQ(again.GetNumber("volume"), 0.25);
  EXPECT_EQ(again.GetNumber("effects"), 0.1);
  EXPECT_EQ(again.GetNumber("whole"), 1.0);
}

TEST_F(PreferenceStoreTest, ADroppedKeyFallsBackToTheBackupLikeAnUnreadableOne) {
  Write(Main(), "{\"progress\": null, \"useSound\": 0}");
  Write(Bak(), "{\"progress\": \"AAEC\", \"useSound\": 1}");
  PreferenceStore store(FixedTime);
  store.Open(dir);
  ASSERT_EQ(store.DroppedKind("progress"), "null");
  // A dropped key has no source until FallBackKey finds a value for it; then it reports Backup,
  // while the store's other key still reports Main.
  EXPECT_EQ(store.SourceOf("progress"), Source::None);
  EXPECT_TRUE(store.FallBackKey("progress", "no record"));
  EXPECT_EQ(store.GetString("progress"), "AAEC");
  EXPECT_EQ(store.SourceOf("progress"), Source::Backup);
  EXPECT_EQ(store.SourceOf("useSound"), Source::Main);
  EXPECT_EQ(store.DroppedKind("progress"), "");
  // Only the named key is exchanged: the main file's 0 stays although the backup says 1.
  EXPECT_EQ(store.GetInt("useSound", 1), 0);
  // The file with the null was set aside whole; the backup is not touched by
  // the save, as the main file it would copy is the one set aside.
  EXPECT_EQ(Read(dir / kBadName), "{\"progress\": null, \"useSound\": 0}");
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(Read(Bak()), "{\"progress\": \"AAEC\", \"useSound\": 1}");
  // progress was dropped while loading and added again from the backup, so it now comes after
  // useSound.
  EXPECT_EQ(Read(Main()), "{\n  \"useSound\": 0,\n  \"progress\": \"AAEC\"\n}\n");
}

TEST_F(PreferenceStoreTest, NumbersBeyondAnyRangeAreHeldForTheirUserToClamp) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  // 1e400 is past the largest double, about 1.8e308, and is held as that largest value with its
  // sign kept; 1e-400 is too small and becomes 0. The string repeats such digits around an escaped
  // quote to show that text inside quotes is left alone. 4294967296 is 2^32, too big for 32 bits
  // but exact as a double.
  const std::string content =
      "{\"big\": 4294967296, \"negative\": -3000000000, \"huge\": 1e400, \"minus\": -1.5E+999,"
      " \"tiny\": 1e-400, \"text\": \"1e400 \\\" 2e999\", \"small\": 0.25}";
  Write(Main(), content);
  LogCapture log;
  PreferenceStore store(FixedTime);
  ASSERT_TRUE(store.Open(dir));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_EQ(store.source(), Source::Main);
  EXPECT_EQ(Files(), std::vector<std::string>{"prefs.json"});  // nothing set aside
  EXPECT_EQ(store.GetNumber("big"), 4294967296.0);
  EXPECT_EQ(store.GetNumber("negative"), -3000000000.0);
  EXPECT_EQ(store.GetNumber("huge"), kLargest);
  EXPECT_EQ(store.GetNumber("minus"), -kLargest);
  EXPECT_EQ(store.GetNumber("tiny"), 0.0);
  EXPECT_EQ(store.GetString("text"), "1e400 \" 2e999");
  EXPECT_EQ(store.GetNumber("small"), 0.25);

  // What was read is what a save keeps.
  const auto read = store.entries();
  ASSERT_TRUE(store.Flush());
  PreferenceStore again(FixedTime);
  ASSERT_TRUE(again.Open(dir));
  EXPECT_EQ(again.entries().size(), read.size());
  // Values are matched by position, so the order of the entries has to survive the save as well.
  for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(again.entries()[i].value, read[i].value) << read[i].key;
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PreferenceStoreTest, TheStoresFilesAreKnownWhateverTheirPath) {
  Write(Main(), "{}");
  Write(Bak(), "{}");
  fs::create_directories(dir / "sub");
  // Three detours to the store's files: hard is the same file as the main one under another name,
  // soft leads to the backup, and dangling points at a name that does not exist yet but fits the
  // pattern of a temporary file.
  fs::create_hard_link(Main(), dir / "sub" / "hard");
  fs::create_symlink(Bak(), dir / "sub" / "soft");
  fs::create_symlink(dir / "prefs.json.tmp-a1B2c3", dir / "sub" / "dangling");
  Write(dir / "sub" / "other", "x");
  struct Case {
    fs::path file;
    bool store;
  };
  // Files not on the disk are judged by folder and name. A temporary name ends in six letters or
  // digits, so Zz09aB fits and the seven of toolong do not; a quarantined name may carry a counter
  // such as -2.
  const Case cases[] = {
      {Main(), true},
      {Bak(), true},
      {dir / "sub" / ".." / "." / "prefs.json", true},
      {dir / "sub" / "hard", true},
      {dir / "sub" / "soft", true},
      {dir / "sub" / "dangling", true},  // a temporary file still to be made
      {dir / "prefs.json.tmp-Zz09aB", true},
      {dir / "prefs.json.bak.tmp-Zz09aB", true},
      {dir / "prefs.json.bad-20261223T024501Z", true},
      {dir / "prefs.json.bak.bad-20261223T024501Z-2", true},
      {dir / "sub" / "other", false},
      {dir / "sub" / "prefs.json", false},  // another folder
      {dir / "prefs.json.txt", false},
      {dir / "prefs.json.tmp-toolong", false},
      {dir / "analytics.jsonl", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PreferenceStore::IsStoreFile(dir, c.file), c.store) << c.file;
  // A folder not made yet holds no file, but will.
  EXPECT_TRUE(PreferenceStore::IsStoreFile(dir / "new", dir / "new" / "prefs.json"));
  EXPECT_FALSE(PreferenceStore::IsStoreFile(dir / "new", dir / "prefs.json"));
}

TEST_F(PreferenceStoreTest, WithoutAGoodBackupTheStoreStartsEmpty) {
  Write(Main(), "garbage");
  // Valid JSON but a list, so the backup is as unusable as the main file.
  Write(Bak(), "[\"a\", null]");
  LogCapture log;
  PreferenceStore store(FixedTime);
  store.Open(dir);
  EXPECT_EQ(store.source(), Source::None);
  EXPECT_FALSE(store.HasKey("a"));
  // Two files are set aside, yet the whole outcome is told in a single error line.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("starting with empty preferences"));
  EXPECT_EQ(Files(), (std::vector<std::string>{kBadName, "prefs.json.bak.bad-20261223T024501Z"}));
}

TEST_F(PreferenceStoreTest, ExistingQuarantinedFilesAreNeverOverwritten) {
  Write(dir / kBadName, "first");
  // The clock stands still, so every stamp is equal and only the counter can tell the files apart.
  // With the plain name and -1 taken, the new file must become -2.
  Write(dir / (std::string(kBadName) + "-1"), "second");
  Write(Main(), "{third");
  PreferenceStore store(FixedTime);
  store.Open(dir);
  EXPECT_EQ(Read(dir / kBadName), "first");
  EXPECT_EQ(Read(dir / (std::string(kBadName) + "-1")), "second");
  EXPECT_EQ(Read(dir / (std::string(kBadName) + "-2")), "{third");
}

TEST_F(PreferenceStoreTest, FallBackKeyReplacesOneKeyOneFileAtATime) {
  Write(Main(), "{\"progress\": \"bad main\", \"useSound\": 0}");
  Write(Bak(), "{\"progress\": \"bad backup\", \"useSound\": 1}");
  PreferenceStore store(FixedTime);
  store.Open(dir);
  ASSERT_EQ(store.source(), Source::Main);

  LogCapture log;
  // First fallback: the caller found the main file's value unusable. The complete main file is
  // kept aside as evidence, and the key takes the backup's value.
  EXPECT_TRUE(store.FallBackKey("progress", "\"progress\" is not valid Base64"));
  EXPECT_EQ(store.GetString("progress"), "bad backup");
  EXPECT_EQ(store.GetInt("useSound", 1), 0) << "the other keys keep their values";
  EXPECT_EQ(Read(dir / kBadName), "{\"progress\": \"bad main\", \"useSound\": 0}");

  // Second fallback: the value now comes from the backup, so that file is set aside in turn. No
  // source is left, so the key disappears and the call returns false.
  EXPECT_FALSE(store.FallBackKey("progress", "\"progress\" is not a progress record"));
  EXPECT_FALSE(store.HasKey("progress"));
  EXPECT_EQ(store.GetInt("useSound", 1), 0);
  EXPECT_EQ(Read(dir / "prefs.json.bak.bad-20261223T024501Z"),
            "{\"progress\": \"bad backup\", \"useSound\": 1}");
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains("is not valid Base64; kept as"));
  EXPECT_TRUE(log.Contains("it takes its default"));

  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(Read(Main()), "{\n  \"useSound\": 0\n}\n");
  // Both earlier files were moved away, so this flush had nothing to keep and no new backup
  // appears.
  EXPECT_EQ(Files(), (std::vector<std::string>{"prefs.json", kBadName,
                                               "prefs.json.bak.bad-20261223T024501Z"}));
}

TEST_F(PreferenceStoreTest, StaleTemporaryFilesOfTheStoreAreRemovedAtOpen) {
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
  // The first two names are the store's own and old, so they go. young1 fits the pattern but is
  // fresh; toolong1 has eight characters, ab.de a dot, and the last name nothing after the dash;
  // notes belongs to something else.
  for (const char* name : {"prefs.json.tmp-a1B2c3", "prefs.json.bak.tmp-ZZZZZZ",
                           "prefs.json.tmp-young1", "prefs.json.tmp-toolong1", "prefs.json.tmp-ab.de",
                           "notes.tmp-a1B2c3", "prefs.json.tmp-"}) {
    Write(dir / name, "x");
    if (std::string_view(name) != "prefs.json.tmp-young1") fs::last_write_time(dir / name, old);
  }
  fs::create_directory(dir / "prefs.json.tmp-folder");
  // The word folder has six letters and the time is old, so name and age both fit; it stays
  // because it is a directory.
  fs::last_write_time(dir / "prefs.json.tmp-folder", old);
  PreferenceStore store;
  ASSERT_TRUE(store.Open(dir));
  // Only old files of the store's own pattern go; a young one may be a save
  // still being written.
  EXPECT_EQ(Files(), (std::vector<std::string>{"notes.tmp-a1B2c3", "prefs.json.tmp-",
                                               "prefs.json.tmp-ab.de", "prefs.json.tmp-folder",
                                               "prefs.json.tmp-toolong1", "prefs.json.tmp-young1"}));
}

TEST_F(PreferenceStoreTest, AFolderThatCannotTakeTheSaveIsSaidWhenItIsOpened) {
  Write(Main(), "{\"useSound\": 0}");
  for (Step step : {Step::CreateTemp, Step::Write}) {
    SCOPED_TRACE(static_cast<int>(step));
    LogCapture log;
    PreferenceStore store;
    // Armed before Open, because Open itself tries out a write. The caller thus learns of trouble
    // before there is anything to lose.
    store.FailFlushAtForTesting(step);
    // False means that saving will not work, not that loading failed: the value is still read
    // below.
    EXPECT_FALSE(store.Open(dir));
    EXPECT_EQ(store.GetInt("useSound", 1), 0) << "what is there is still read";
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("cannot take the save"));
    EXPECT_EQ(Files(), std::vector<std::string>{"prefs.json"});  // the probe is gone
  }
}

TEST_F(PreferenceStoreTest, AReadOnlyStoreReadsButChangesNothing) {
  // A value of the wrong kind and, below, a stale temporary file: an ordinary Open would set a
  // copy aside for the one and delete the other.
  const std::string content = "{\"progress\": \"AAEC\", \"useSound\": true}";
  Write(Main(), content);
  Write(dir / "prefs.json.tmp-a1B2c3", "x");
  fs::last_write_time(dir / "prefs.json.tmp-a1B2c3",
                      fs::file_time_type::clock::now() - std::chrono::hours(2));
  PreferenceStore store(FixedTime);
  // Must come before Open, since opening already cleans up and sets files aside.
  store.SetReadOnly(true);
  EXPECT_TRUE(store.Open(dir));
  EXPECT_EQ(store.GetString("progress"), "AAEC");
  store.SetInt("useSound", 0);
  EXPECT_FALSE(store.FallBackKey("progress", "unreadable"));
  // Flush reports success although it writes nothing: for a read-only store, skipping the save is
  // no failure.
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(Files(), (std::vector<std::string>{"prefs.json", "prefs.json.tmp-a1B2c3"}));
  EXPECT_EQ(Read(Main()), content);

  PreferenceStore fresh;
  fresh.SetReadOnly(true);
  // A folder that does not exist is fine to open read-only, and neither Open nor Flush may create
  // it.
  EXPECT_TRUE(fresh.Open(dir / "never-made"));
  EXPECT_TRUE(fresh.Flush());
  EXPECT_FALSE(fs::exists(dir / "never-made"));
}

TEST_F(PreferenceStoreTest, MissingMainFileFallsBackToTheBackup) {
  Write(Bak(), "{\"useSound\": 0}");
  PreferenceStore store(FixedTime);
  store.Open(dir);
  EXPECT_EQ(store.source(), Source::Backup);
  EXPECT_EQ(store.GetInt("useSound", 1), 0);

  Write(Bak(), "{\"useSound\": ");
  LogCapture log;
  // The same store is opened again and starts over: its source goes from Backup to None, and the
  // cut-off backup is set aside under its own name.
  store.Open(dir);
  EXPECT_EQ(store.source(), Source::None);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(Files(), std::vector<std::string>{"prefs.json.bak.bad-20261223T024501Z"});
}

TEST_F(PreferenceStoreTest, MainFileSpoiledBehindTheStoresBackIsNotCopiedToTheBackup) {
  PreferenceStore store(FixedTime);
  store.Open(dir);
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Flush());
  // The second flush is what creates the backup, as the first one found no main file to keep.
  ASSERT_TRUE(store.Flush());
  std::string good = Read(Bak());
  Write(Main(), "{oops");
  LogCapture log;
  // Flush checks the main file on disk again before keeping it as backup. The spoiled text is set
  // aside instead, the older backup stays, and the save itself succeeds.
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(Read(Bak()), good);
  EXPECT_EQ(Read(dir / kBadName), "{oops");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is not valid JSON"));
}

TEST(PreferenceStoreDataDir, FollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* want;
  };
  // Only an absolute XDG path counts. Unset, empty and relative ones are ignored, and the folder
  // is then built under the home directory's .local/share.
  const Case cases[] = {
      {"/data/xdg", "/home/ana", "/data/xdg/zombie-sweep"},
      {nullptr, "/home/ana", "/home/ana/.local/share/zombie-sweep"},
      {"", "/home/ana", "/home/ana/.local/share/zombie-sweep"},
      {"relative/xdg", "/home/ana", "/home/ana/.local/share/zombie-sweep"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PreferenceStore::DataDirFrom(c.xdg, c.home), fs::path(c.want)) << c.want;
  // With neither variable given there is still an absolute path, so the place of the save does not
  // depend on the working directory.
  EXPECT_TRUE(PreferenceStore::DataDirFrom(nullptr, nullptr).is_absolute());
}

}  // namespace
}  // namespace eng
