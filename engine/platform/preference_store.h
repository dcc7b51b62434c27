#pragma once
// PreferenceStore: the key-value store behind the game's saved settings and
// progress. It owns one folder's `prefs.json` (one JSON object of integer and
// text values), the backup `prefs.json.bak` (the previous good file) and any
// quarantined `*.bad-<UTC time>` copies.
//
// Promises:
// - A flush replaces prefs.json atomically (temporary file in the same folder,
//   flushed to disk, renamed over, folder flushed), checking every step; on a
//   failure the old file stays and one error line is logged.
// - Bad data is never overwritten in place and never read as something else:
//   a file that is not a JSON object of integers and texts is renamed to
//   `<name>.bad-<time>` (never over an existing one), one error line says what
//   was wrong, and the store goes on from the backup or empty.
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

  // Creates `dir` if needed and loads `dir/prefs.json` (falling back as above).
  // False when the folder cannot be used; the store then lives in memory only.
  bool Open(const std::filesystem::path& dir);
  // Writes every value to disk. False (and logged) when anything failed.
  bool Flush();
  // For data that is well-formed JSON but wrong for its user (the caller says
  // why): the file the values came from is quarantined, and the store reloads
  // from the backup if that came from the main file, else empties itself.
  void QuarantineCurrent(std::string_view reason);

  bool HasKey(std::string_view key) const;
  // The default when the key is missing or holds the other kind (logged).
  int GetInt(std::string_view key, int def = 0) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  LoadSource source() const { return source_; }
  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path MainPath() const { return dir_ / kFileName; }
  std::filesystem::path BackupPath() const;

  // Makes every later flush fail at `step` (nullopt: flush normally).
  void FailFlushAtForTesting(std::optional<FlushStep> step) { failAt_ = step; }

  using Value = std::variant<int, std::string>;
  struct Entry {
    std::string key;
    Value value;
  };

 private:
  enum class FileState { Missing, Good, Bad };
  struct Loaded {
    FileState state = FileState::Missing;
    std::vector<Entry> entries;
    std::string problem;  // why a Bad file is bad
    std::string bytes;    // the file as read
  };

  Loaded LoadFile(const std::filesystem::path& path) const;
  // Renames a bad file aside; returns the new name, or an empty path with
  // `error` set.
  std::filesystem::path Quarantine(const std::filesystem::path& path, std::string& error) const;
  // Loads the backup after the main file was found bad, and finishes the
  // caller's error line with what happened.
  void FallBackToBackup(std::string& line);
  bool BackupMainFile();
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
  std::vector<Entry> entries_;
  std::optional<FlushStep> failAt_;
};

}  // namespace eng
