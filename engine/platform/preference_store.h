#pragma once
// PreferenceStore: the key-value store behind the game's saved settings and
// progress. It owns one folder's `prefs.json` (one JSON object of integer,
// number and text values), the backup `prefs.json.bak` (the previous good file) and any
// quarantined `*.bad-<UTC time>` copies.
//
// Promises:
// - A flush replaces prefs.json atomically (temporary file in the same folder,
//   flushed to disk, renamed over, folder flushed), checking every step; on a
//   failure the old file stays and one error line is logged. Temporary files
//   left by a save that was killed are removed when the folder is opened.
// - Bad data is never overwritten in place and never read as something else:
//   a file with anything bad in it is renamed to `<name>.bad-<time>` (never
//   over an existing one) and one error line says what was wrong. A file that
//   is not a JSON object sends the store to the backup (or empty); in a JSON
//   object each key is read on its own, so a value of a kind the store does
//   not hold (null, true/false, an array, an object) is dropped alone, its
//   key and kind remembered (DroppedKind), and every other value is kept.
//   Every number is held: an integer beyond 32 bits as a number, one beyond
//   the range of a double as the largest double of its sign, for its user to
//   clamp.
// - A folder that cannot take the save is said when it is opened, not only
//   when the first save fails.
// - Nothing throws; without a usable folder the store still works in memory.
//
// Game-loop thread only.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

class PreferenceStore {
 public:
  enum class LoadSource { None, Main, Backup };  // where the values in memory came from
  // Points of a flush where tests can make it fail.
  enum class FlushStep { Backup, CreateTemp, Write, SyncFile, Close, Rename, SyncFolder };
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  static constexpr std::string_view kAppFolder = "zombie-sweep";
  static constexpr std::string_view kFileName = "prefs.json";

  // `clock` names quarantined files; the system clock by default.
  explicit PreferenceStore(Clock clock = {});

  // `$XDG_DATA_HOME/<app>` when that is set to an absolute path, else
  // `$HOME/.local/share/<app>`.
  static std::filesystem::path DefaultDataDir(std::string_view appFolder = kAppFolder);
  static std::filesystem::path DataDirFrom(const char* xdgDataHome, const char* home,
                                           std::string_view appFolder = kAppFolder);

  // Temporary files of a flush are named `<file>.tmp-XXXXXX` (six letters or
  // digits). Ones older than this are left by a save that was killed.
  static constexpr std::chrono::seconds kStaleTempAge{60};

  // Creates `dir` if needed, removes stale temporary files and loads
  // `dir/prefs.json` (falling back as above). False (and logged) when the
  // folder cannot be used, the store then living in memory only, or when it
  // cannot take a file, so that saves will fail.
  bool Open(const std::filesystem::path& dir);
  // Writes every value to disk. False (and logged) when anything failed.
  bool Flush();
  // False when the last flush failed; true before any.
  bool lastFlushOk() const { return lastFlushOk_; }
  // Told after every flush, with its result: a platform whose files live in
  // memory until copied out (the browser's IndexedDB) copies them then.
  void SetFlushListener(std::function<void(bool ok)> listener) { flushListener_ = std::move(listener); }
  // A store that reads its folder but never changes anything in it: flushes
  // write nothing, bad files are not moved aside, nothing is removed. Set it
  // before Open.
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool readOnly() const { return readOnly_; }

  // For a value that is well-formed but wrong for its user (the caller says
  // why): the file it came from is kept aside, and the key takes the backup's
  // value when it came from the main file and the backup has one; otherwise
  // it is removed. Every other key keeps its value. True when the backup's
  // value took its place (which the caller checks in turn).
  bool FallBackKey(std::string_view key, std::string_view reason);

  // The kind ("null", "boolean", "array", "object") of the value that `key`
  // held in the file the values came from when it was dropped as one the
  // store does not hold; empty when it was not. A caller for whom the key
  // matters more than a default treats it as a value it cannot use
  // (FallBackKey). Setting or deleting the key, or a flush, forgets it.
  std::string_view DroppedKind(std::string_view key) const;
  // Where the value of `key` was read from: the backup for a key that
  // FallBackKey took from it, else the file the store was loaded from; None
  // when the key is missing. (A value set since is not told apart.)
  LoadSource SourceOf(std::string_view key) const;

  // True when writing `file` would wreck the store of `dir`: it is
  // prefs.json, its backup, a temporary file of a flush or a quarantined copy
  // there. Compared as files, not as names: an existing file by device and
  // inode (a hard link, a symbolic link, another spelling of the path), one
  // that does not exist yet by its resolved path.
  static bool IsStoreFile(const std::filesystem::path& dir, const std::filesystem::path& file);

  bool HasKey(std::string_view key) const;
  // The default when the key is missing or holds the other kind (logged).
  int GetInt(std::string_view key, int def = 0) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  // An integer or a number with a fraction, as stored; nullopt when the key
  // is missing or holds a text (logged).
  std::optional<double> GetNumber(std::string_view key) const;
  void SetInt(std::string_view key, int value);
  // A finite number; a whole one is still written with its fraction ("1.0").
  void SetNumber(std::string_view key, double value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  LoadSource source() const { return source_; }
  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path MainPath() const { return dir_ / kFileName; }
  std::filesystem::path BackupPath() const;

  // Makes every later flush fail at `step` (nullopt: flush normally).
  void FailFlushAtForTesting(std::optional<FlushStep> step) { failAt_ = step; }

  using Value = std::variant<int, std::string, double>;
  struct Entry {
    std::string key;
    Value value;
  };
  struct DroppedKey {
    std::string key;
    std::string kind;
  };
  // Every value in memory, in the order they are saved.
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  enum class FileState { Missing, Good, Bad };
  struct Loaded {
    FileState state = FileState::Missing;
    std::vector<Entry> entries;
    // Why a Bad file is bad, or which keys of a Good one were dropped.
    std::string problem;
    std::vector<DroppedKey> dropped;  // values of a Good file of a kind not held
    std::string bytes;                // the file as read
    bool clean() const { return state == FileState::Good && dropped.empty(); }
  };

  Loaded LoadFile(const std::filesystem::path& path) const;
  // Removes `<file>.tmp-XXXXXX` files older than kStaleTempAge.
  void RemoveStaleTemps() const;
  // Creates, writes and removes a temporary file; false with `error` set.
  bool ProbeWritable(std::string& error) const;
  // Sets the file of `source` aside unless that was done already, and says
  // so at the end of `line`.
  void SetAside(LoadSource source, std::string& line);
  std::filesystem::path PathOf(LoadSource source) const;
  // Renames a bad file aside; returns the new name, or an empty path with
  // `error` set.
  std::filesystem::path Quarantine(const std::filesystem::path& path, std::string& error) const;
  // Loads the backup after the main file was found bad, and finishes the
  // caller's error line with what happened.
  void FallBackToBackup(std::string& line);
  bool BackupMainFile();
  bool FlushNow();
  // The key's value is set or deleted: it no longer comes from a file.
  void ForgetOrigin(std::string_view key);
  bool WriteAtomically(const std::filesystem::path& target, std::string_view bytes, bool injectFaults);
  bool Failing(FlushStep step, bool injectFaults) const;
  std::string Serialize() const;
  const Value* Find(std::string_view key) const;
  Value* Find(std::string_view key);

  Clock clock_;
  std::filesystem::path dir_;
  bool opened_ = false;
  bool folderUsable_ = false;
  // The main file holds bad data that could not be moved aside: writing over
  // it is refused until it can be.
  bool mainSuspect_ = false;
  LoadSource source_ = LoadSource::None;
  // The main file / the backup was moved aside after the values in memory
  // were read from it.
  bool mainSetAside_ = false;
  bool backupSetAside_ = false;
  bool readOnly_ = false;
  bool lastFlushOk_ = true;
  std::vector<Entry> entries_;
  std::vector<std::string> fromBackup_;  // keys whose value FallBackKey took from the backup
  std::vector<DroppedKey> dropped_;      // of the file the values came from
  std::optional<FlushStep> failAt_;
  std::function<void(bool ok)> flushListener_;
};

}  // namespace eng
