#include "engine/platform/preference_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// Larger files are not preferences; refusing them keeps a damaged file from
// costing a huge allocation.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// Reads the errno of the last failed call, so it has to run before any cleanup call that may
// change errno.
std::string Errno() { return std::strerror(errno); }

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string UtcStamp(std::chrono::system_clock::time_point t) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

// The power of ten of the leading digit of a JSON number: 1e400 -> 400,
// 0.05 -> -2, 0 -> a large negative power (it is no overflow).
int64_t LeadingPower(std::string_view number) {
  size_t i = number.empty() || number[0] != '-' ? 0 : 1;
  bool seenDigit = false;
  int64_t digitsBefore = 0;  // digits of the whole part, from the first non-zero one
  int64_t zerosAfter = 0;    // zeros of the fraction before its first non-zero digit
  for (; i < number.size() && std::isdigit(static_cast<unsigned char>(number[i])); ++i) {
    seenDigit = seenDigit || number[i] != '0';
    digitsBefore += seenDigit;
  }
  if (i < number.size() && number[i] == '.') {
    for (++i; i < number.size() && std::isdigit(static_cast<unsigned char>(number[i])); ++i) {
      if (digitsBefore == 0 && !seenDigit) {
        if (number[i] == '0') ++zerosAfter;
        else seenDigit = true;
      }
    }
  }
  if (!seenDigit) return std::numeric_limits<int32_t>::min();
  int64_t power = digitsBefore > 0 ? digitsBefore - 1 : -zerosAfter - 1;
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    ++i;
    const bool negative = i < number.size() && number[i] == '-';
    if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
    int64_t exponent = 0;
    for (; i < number.size() && std::isdigit(static_cast<unsigned char>(number[i])); ++i)
      exponent = std::min<int64_t>(exponent * 10 + (number[i] - '0'), int64_t{1} << 40);
    power += negative ? -exponent : exponent;
  }
  return power;
}

// JSON puts no bound on numbers, but a double ends near 1.8e308 and the JSON
// reader refuses a file holding a larger one. Such a number is a value too
// large, not a broken file: it is rewritten as the largest double of its
// sign, so that only its own key is affected (its user clamps it). Numbers too
// small to hold read as 0 without help. True when anything was rewritten.
bool CapNumbersBeyondRange(std::string& text) {
  static const std::string kLargest = [] {
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::numeric_limits<double>::max());
    return std::string(buf, end);
  }();
  std::string out;
  out.reserve(text.size());
  bool changed = false;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {  // a string, copied with its escapes
      size_t j = i + 1;
      while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
      j = std::min(j + 1, text.size());
      out.append(text, i, j - i);
      i = j;
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      size_t j = i + 1;
      while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) ||
                                 std::string_view("+-.eE").find(text[j]) != std::string_view::npos))
        ++j;
      const std::string_view number(text.data() + i, j - i);
      double value = 0;
      const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
      if (ec == std::errc::result_out_of_range && end == number.data() + number.size() &&
          LeadingPower(number) > 0) {
        if (c == '-') out += '-';
        out += kLargest;
        changed = true;
      } else {
        out.append(number);
      }
      i = j;
    } else {
      out += c;
      ++i;
    }
  }
  if (changed) text = std::move(out);
  return changed;
}

// Parses the file content; on failure `problem` says what was wrong. Values of
// a kind the store does not hold (null, true or false, arrays, objects) are
// left out one by one: `problem` then names their keys, and `dropped` lists
// them with their kinds. Numbers are all held: an integer beyond 32 bits as a
// number, for its user to clamp.
bool ParseEntries(const std::string& text, std::vector<PreferenceStore::Entry>& entries,
                  std::string& problem, std::vector<PreferenceStore::DroppedKey>& dropped) {
  nlohmann::ordered_json doc;
  std::string capped;
  const std::string* source = &text;
  for (;;) {
    try {
      doc = nlohmann::ordered_json::parse(*source);
      break;
    } catch (const nlohmann::json::parse_error& e) {
      problem = "is not valid JSON (error at byte " + std::to_string(e.byte) + ")";
      return false;
    } catch (const nlohmann::json::out_of_range&) {
      // A number beyond a double: read once more with such numbers capped.
      if (source == &text && CapNumbersBeyondRange(capped = text)) {
        source = &capped;
        continue;
      }
      problem = "is not valid JSON (a number beyond any range)";
      return false;
    } catch (const std::exception&) {
      problem = "is not valid JSON";
      return false;
    }
  }
  if (!doc.is_object()) {
    problem = "is not a JSON object";
    return false;
  }
  entries.clear();
  dropped.clear();
  for (const auto& [key, value] : doc.items()) {
    bool fitsInt = value.is_number_unsigned()
                       ? value.get<uint64_t>() <= uint64_t{std::numeric_limits<int>::max()}
                       : value.is_number_integer() &&
                             value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                             value.get<int64_t>() <= std::numeric_limits<int>::max();
    if (value.is_string()) {
      entries.push_back({key, value.get<std::string>()});
    } else if (fitsInt) {
      entries.push_back({key, static_cast<int>(value.get<int64_t>())});
    } else if (value.is_number()) {
      entries.push_back({key, value.get<double>()});
    } else {
      problem += (dropped.empty() ? "has a value of the wrong kind under \"" : ", \"") + key +
                 "\" (" + value.type_name() + ", not an integer, a number or a text)";
      dropped.push_back({key, std::string(value.type_name())});
    }
  }
  return true;
}

// "an integer", "a number" or "a text", for error lines.
const char* KindOf(const PreferenceStore::Value& v) {
  if (std::holds_alternative<int>(v)) return "an integer";
  if (std::holds_alternative<double>(v)) return "a number";
  return "a text";
}

// The names mkstemp makes from "<file>.tmp-XXXXXX" for the two files a flush
// writes (prefs.json and its backup).
bool IsTempName(std::string_view name) {
  // Both strings are named locals because the string_views in the loop point into them. The
  // prefixes are 15 and 19 characters long, so only names of 21 or 25 characters can match.
  const std::string main = std::string(PreferenceStore::kFileName) + ".tmp-";
  const std::string backup = std::string(PreferenceStore::kFileName) + ".bak.tmp-";
  for (std::string_view file : {std::string_view(main), std::string_view(backup)}) {
    if (name.size() != file.size() + 6 || name.substr(0, file.size()) != file) continue;
    return std::all_of(name.end() - 6, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
  }
  return false;
}

}  // namespace

PreferenceStore::PreferenceStore(Clock clock) : clock_(std::move(clock)) {
  // Calling an empty std::function throws, so Quarantine relies on clock_ being set here.
  if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
}

fs::path PreferenceStore::DataDirFrom(const char* xdgDataHome, const char* home,
                                      std::string_view appFolder) {
  // The base directory rules treat empty and relative values as unset.
  if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute())
    return fs::path(xdgDataHome) / appFolder;
  // The fallbacks run from HOME to the password entry of the user and then to the temporary
  // folder. With HOME=/home/u and XDG_DATA_HOME=data, the relative value is skipped and the result
  // is /home/u/.local/share/<appFolder>.
  fs::path base;
  if (home && *home) {
    base = home;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
    base = pw->pw_dir;
  } else {
    std::error_code ec;
    base = fs::temp_directory_path(ec);
  }
  return base / ".local" / "share" / appFolder;
}

fs::path PreferenceStore::DefaultDataDir(std::string_view appFolder) {
  return DataDirFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), appFolder);
}

fs::path PreferenceStore::BackupPath() const {
  return dir_ / (std::string(kFileName) + ".bak");
}

namespace {

// `p` with its symbolic links followed as far as they lead, made absolute and
// free of "." and ".." (as far as it exists).
fs::path Resolved(fs::path p) {
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  fs::path full = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return ec ? fs::absolute(p, ec).lexically_normal() : full;
}

// A name the store gives to a file of its own in its folder.
bool IsStoreName(std::string_view name) {
  const std::string main(PreferenceStore::kFileName);
  const std::string backup = main + ".bak";
  if (name == main || name == backup || IsTempName(name)) return true;
  for (const std::string& file : {main, backup})
    if (name.substr(0, file.size() + 5) == file + ".bad-") return true;
  return false;
}

}  // namespace

bool PreferenceStore::IsStoreFile(const fs::path& dir, const fs::path& file) {
  std::error_code ec;
  // An existing file: the same inode as one of the store's own, whatever the
  // path says.
  if (fs::exists(file, ec)) {
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code same;
      if (IsStoreName(it->path().filename().string()) && fs::equivalent(it->path(), file, same))
        return true;
    }
  }
  // One still to be made (or the folder's own entry for it): where it would
  // land.
  const fs::path target = Resolved(file);
  if (!IsStoreName(target.filename().string())) return false;
  const fs::path folder = target.parent_path();
  if (folder == Resolved(dir)) return true;
  return fs::equivalent(folder, dir, ec);
}

bool PreferenceStore::Open(const fs::path& dir) {
  dir_ = dir;
  opened_ = true;
  mainSuspect_ = false;
  mainSetAside_ = backupSetAside_ = false;
  lastFlushOk_ = true;
  source_ = LoadSource::None;
  entries_.clear();
  fromBackup_.clear();
  dropped_.clear();

  std::error_code ec;
  if (readOnly_ && !fs::exists(dir_, ec) && !ec) {
    folderUsable_ = false;  // nothing saved yet, and this run saves nothing
    return true;
  }
  if (!readOnly_) fs::create_directories(dir_, ec);
  folderUsable_ = !ec && fs::is_directory(dir_, ec);
  if (!folderUsable_) {
    Log::Error("prefs: cannot use the folder " + Quoted(dir_) + " (" +
               (ec ? ec.message() : "not a folder") + "); preferences are kept in memory only");
    return false;
  }

  bool writable = true;
  if (!readOnly_) {
    RemoveStaleTemps();
    std::string why;
    if (!ProbeWritable(why)) {
      Log::Error("prefs: the folder " + Quoted(dir_) + " cannot take the save (" + why +
                 "); preferences are kept in memory only");
      writable = false;
    }
  }

  Loaded main = LoadFile(MainPath());
  if (main.state == FileState::Good) {
    entries_ = std::move(main.entries);
    source_ = LoadSource::Main;
    dropped_ = std::move(main.dropped);
    if (!dropped_.empty()) {
      std::string line = "prefs: " + Quoted(MainPath()) + " " + main.problem +
                         "; those keys are left out, the other values are used";
      SetAside(LoadSource::Main, line);
      Log::Error(line);
    }
    return writable;
  }
  if (main.state == FileState::Missing) {
    // A main file only goes missing after it was quarantined and nothing was
    // saved since; the backup then still holds the last good values.
    if (LoadFile(BackupPath()).state == FileState::Missing) return writable;
    std::string line = "prefs: " + Quoted(MainPath()) + " is missing";
    FallBackToBackup(line);
    Log::Write(source_ == LoadSource::Backup ? LogLevel::Warning : LogLevel::Error, line);
    return writable;
  }

  std::string line = "prefs: " + Quoted(MainPath()) + " " + main.problem;
  std::string error;
  fs::path bad = Quarantine(MainPath(), error);
  if (bad.empty()) {
    mainSuspect_ = true;
    line += "; it could not be set aside (" + error + ") and will not be overwritten";
  } else {
    line += "; kept as " + Quoted(bad.filename());
  }
  FallBackToBackup(line);
  Log::Error(line);
  return writable;
}

void PreferenceStore::RemoveStaleTemps() const {
  // Names first, removals after: the folder is not changed while it is read.
  std::vector<fs::path> stale;
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    // Errors about one file get their own code; sharing ec would end the whole scan when a single
    // file vanishes under it.
    std::error_code fileEc;
    if (!IsTempName(it->path().filename().string()) ||
        it->symlink_status(fileEc).type() != fs::file_type::regular)
      continue;
    // A younger one may belong to a save that is still being written.
    const auto written = fs::last_write_time(it->path(), fileEc);
    // An age of exactly 60 s is stale, 59 s is not. A time stamp in the future gives a negative
    // age, so that file stays.
    if (!fileEc && now - written >= kStaleTempAge) stale.push_back(it->path());
  }
  for (const fs::path& p : stale) {
    if (fs::remove(p, ec))
      Log::Info("prefs: removed " + Quoted(p.filename()) + ", left by a save that did not finish");
  }
}

bool PreferenceStore::ProbeWritable(std::string& error) const {
  // The name follows the pattern IsTempName knows, so a probe cut short is cleaned up by a later
  // Open.
  std::string temp = (dir_ / (std::string(kFileName) + ".tmp-XXXXXX")).string();
  int fd = Failing(FlushStep::CreateTemp, true) ? -1 : ::mkstemp(temp.data());
  if (fd < 0) {
    error = "creating a file there failed: " + Errno();
    return false;
  }
  constexpr std::string_view kProbe = "{}\n";
  // The fsync matters because some file systems report a full disk only when the data is flushed,
  // not at write.
  bool ok = !Failing(FlushStep::Write, true) &&
            ::write(fd, kProbe.data(), kProbe.size()) == static_cast<ssize_t>(kProbe.size()) &&
            ::fsync(fd) == 0;
  // The text is built before close and unlink, which may overwrite errno.
  if (!ok) error = "writing a file there failed: " + Errno();
  ::close(fd);
  ::unlink(temp.c_str());
  return ok;
}

fs::path PreferenceStore::PathOf(LoadSource source) const {
  return source == LoadSource::Main     ? MainPath()
         : source == LoadSource::Backup ? BackupPath()
                                        : fs::path();
}

// A successful rename sets the flag, so several bad keys from one file cause a single rename. A
// failed one leaves it unset, and the next call tries again.
void PreferenceStore::SetAside(LoadSource source, std::string& line) {
  bool& done = source == LoadSource::Main ? mainSetAside_ : backupSetAside_;
  if (source == LoadSource::None || done) return;
  std::string error;
  fs::path bad = Quarantine(PathOf(source), error);
  if (bad.empty()) {
    if (source == LoadSource::Main) mainSuspect_ = true;
    line += "; it could not be set aside (" + error + ")";
    return;
  }
  done = true;
  line += "; kept as " + Quoted(bad.filename());
}

bool PreferenceStore::FallBackKey(std::string_view key, std::string_view reason) {
  std::erase_if(dropped_, [&](const DroppedKey& d) { return d.key == key; });
  const bool tookBackup = std::find(fromBackup_.begin(), fromBackup_.end(), key) != fromBackup_.end();
  const LoadSource origin = tookBackup ? LoadSource::Backup : source_;
  const fs::path from = PathOf(origin);
  std::string line = "prefs: " + (from.empty() ? std::string() : Quoted(from) + ": ") +
                     std::string(reason);
  SetAside(origin, line);
  if (origin == LoadSource::Main) {
    Loaded backup = LoadFile(BackupPath());
    for (Entry& e : backup.entries) {
      if (e.key != key) continue;
      if (Value* v = Find(key))
        *v = std::move(e.value);
      else
        entries_.push_back({std::string(key), std::move(e.value)});
      fromBackup_.emplace_back(key);
      line += "; using its value in " + Quoted(BackupPath().filename());
      Log::Error(line);
      return true;
    }
  }
  DeleteKey(key);
  line += "; it takes its default";
  Log::Error(line);
  return false;
}

void PreferenceStore::FallBackToBackup(std::string& line) {
  entries_.clear();
  dropped_.clear();
  source_ = LoadSource::None;
  Loaded backup = LoadFile(BackupPath());
  if (backup.state == FileState::Good) {
    entries_ = std::move(backup.entries);
    source_ = LoadSource::Backup;
    line += "; using " + Quoted(BackupPath().filename());
    dropped_ = std::move(backup.dropped);
    if (!dropped_.empty()) {
      line += ", which " + backup.problem + " (those keys are left out)";
      SetAside(LoadSource::Backup, line);
    }
    return;
  }
  if (backup.state == FileState::Bad) {
    std::string error;
    fs::path bad = Quarantine(BackupPath(), error);
    line += "; " + Quoted(BackupPath().filename()) + " " + backup.problem +
            (bad.empty() ? " and could not be set aside (" + error + ")"
                         : " and is kept as " + Quoted(bad.filename()));
  }
  line += "; starting with empty preferences";
}

PreferenceStore::Loaded PreferenceStore::LoadFile(const fs::path& path) const {
  Loaded out;
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return out;
  out.state = FileState::Bad;
  if (ec) {
    out.problem = "cannot be examined (" + ec.message() + ")";
    return out;
  }
  if (!fs::is_regular_file(status)) {
    out.problem = "is not a regular file";
    return out;
  }
  std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxFileBytes) {
    out.problem = ec ? "cannot be read (" + ec.message() + ")"
                     : "is too large (" + std::to_string(size) + " bytes)";
    return out;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in.is_open()) text << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    out.problem = "cannot be read";
    return out;
  }
  out.bytes = std::move(text).str();
  if (ParseEntries(out.bytes, out.entries, out.problem, out.dropped)) out.state = FileState::Good;
  return out;
}

fs::path PreferenceStore::Quarantine(const fs::path& path, std::string& error) const {
  if (readOnly_) {
    error = "this run does not change the save folder";
    return {};
  }
  std::string base = path.filename().string() + ".bad-" + UtcStamp(clock_());
  fs::path target = path.parent_path() / base;
  std::error_code ec;
  // rename replaces an existing target silently, so a free name has to be found first: the plain
  // stamp, then "-1", "-2" and so on up to "-999". fs::exists returns false on an error too, hence
  // the extra test of ec, without which such a name would pass as free.
  for (int n = 1; fs::exists(target, ec) || ec; ++n) {
    if (ec || n > 999) {
      error = ec ? ec.message() : "too many quarantined copies";
      return {};
    }
    target = path.parent_path() / (base + "-" + std::to_string(n));
  }
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    error = Errno();
    return {};
  }
  return target;
}

bool PreferenceStore::Failing(FlushStep step, bool injectFaults) const {
  if (!injectFaults || failAt_ != step) return false;
  // Gives the error lines a real errno text, as a failed system call would.
  errno = EIO;
  return true;
}

bool PreferenceStore::WriteAtomically(const fs::path& target, std::string_view bytes,
                                      bool injectFaults) {
  // The temporary file shares the target's folder because rename cannot cross file systems.
  std::string temp = (target.parent_path() / (target.filename().string() + ".tmp-XXXXXX")).string();
  int fd = -1;
  bool created = false;
  auto fail = [&](const char* step) {
    // errno is saved first, as close and unlink may change it. `fd` and `created` tell how far the
    // write got, so nothing is closed twice and no file is unlinked that was not made.
    std::string why = Errno();
    if (fd >= 0) ::close(fd);
    if (created) ::unlink(temp.c_str());
    Log::Error("prefs: saving " + Quoted(target) + " failed while " + step + " (" + why +
               "); the old file is unchanged");
    return false;
  };

  if (!Failing(FlushStep::CreateTemp, injectFaults)) fd = ::mkstemp(temp.data());
  if (fd < 0) return fail("creating a temporary file");
  created = true;
  // write may take only part of the data: if 60 of 100 bytes are accepted, the next round sends 40
  // from offset 60. A result of 0 counts as failure, or the loop might never end.
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = Failing(FlushStep::Write, injectFaults)
                    ? -1
                    : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("writing");
    done += static_cast<size_t>(n);
  }
  // The data has to reach the disk before the rename; otherwise a power cut could leave the final
  // name on an empty or partial file.
  if (Failing(FlushStep::SyncFile, injectFaults) || ::fsync(fd) != 0)
    return fail("flushing to disk");
  if (Failing(FlushStep::Close, injectFaults)) return fail("closing");
  int closed = ::close(fd);
  fd = -1;  // released even when close reports an error
  if (closed != 0) return fail("closing");
  if (Failing(FlushStep::Rename, injectFaults) || std::rename(temp.c_str(), target.c_str()) != 0)
    return fail("renaming over the old file");

  // The new file is in place; a failure here only means the rename may not
  // yet survive a power cut.
  int dirFd = Failing(FlushStep::SyncFolder, injectFaults)
                  ? -1
                  : ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  // Syncing the folder is what makes the rename itself durable; the earlier fsync covered only the
  // file's content.
  bool synced = dirFd >= 0 && ::fsync(dirFd) == 0;
  std::string why = Errno();
  if (dirFd >= 0) ::close(dirFd);
  if (!synced) {
    Log::Error("prefs: flushing the folder of " + Quoted(target) + " failed (" + why + ")");
    return false;
  }
  return true;
}

// True means the main file may be replaced. The only refusal is a main file that is not clean and
// cannot be renamed away.
bool PreferenceStore::BackupMainFile() {
  Loaded main = LoadFile(MainPath());
  // With no main file there is nothing newer to copy, so the existing backup remains the last good
  // state.
  if (main.state == FileState::Missing) return true;
  // A file with dropped keys fails this test too, so the backup is only ever made from a main file
  // that parsed completely.
  if (!main.clean()) {
    // Changed behind our back since it was loaded: keep it rather than
    // replace it.
    std::string error;
    fs::path bad = Quarantine(MainPath(), error);
    if (bad.empty()) {
      Log::Error("prefs: " + Quoted(MainPath()) + " " + main.problem +
                 " and could not be set aside (" + error + "); not saving over it");
      return false;
    }
    Log::Error("prefs: " + Quoted(MainPath()) + " " + main.problem + "; kept as " +
               Quoted(bad.filename()));
    return true;
  }
  Loaded backup = LoadFile(BackupPath());
  if (backup.state != FileState::Missing && !backup.clean()) {
    std::string error;
    fs::path bad = Quarantine(BackupPath(), error);
    Log::Error("prefs: " + Quoted(BackupPath()) + " " + backup.problem +
               (bad.empty() ? " and could not be set aside (" + error + "); it is replaced"
                            : "; kept as " + Quoted(bad.filename())));
  }
  if (Failing(FlushStep::Backup, true)) {
    Log::Error("prefs: copying " + Quoted(MainPath()) + " to its backup failed (" + Errno() + ")");
    return true;  // the main file is still saved: a stale backup beats no save
  }
  // Its own failure is logged; the main file is still saved.
  WriteAtomically(BackupPath(), main.bytes, false);
  return true;
}

bool PreferenceStore::Flush() {
  lastFlushOk_ = FlushNow();
  if (flushListener_) flushListener_(lastFlushOk_);
  return lastFlushOk_;
}

bool PreferenceStore::FlushNow() {
  if (!opened_) {
    Log::Error("prefs: flush before the store was opened; nothing saved");
    return false;
  }
  if (readOnly_) return true;
  if (!folderUsable_) {
    Log::Error("prefs: no usable folder " + Quoted(dir_) + "; preferences not saved");
    return false;
  }
  if (mainSuspect_) {
    std::string error;
    if (Quarantine(MainPath(), error).empty()) {
      Log::Error("prefs: " + Quoted(MainPath()) + " holds bad data that could not be set aside (" +
                 error + "); not saving over it");
      return false;
    }
    mainSuspect_ = false;
  }
  if (!BackupMainFile()) return false;
  if (!WriteAtomically(MainPath(), Serialize(), true)) return false;
  // Every value in memory now comes from the new main file.
  source_ = LoadSource::Main;
  mainSetAside_ = backupSetAside_ = false;
  fromBackup_.clear();
  dropped_.clear();
  return true;
}

std::string PreferenceStore::Serialize() const {
  // An explicit object makes an empty store save as {}; a default-constructed value would be
  // written as null, which ParseEntries rejects.
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const Entry& e : entries_) {
    std::visit([&](const auto& v) { doc[e.key] = v; }, e.value);
  }
  // Texts written by the game may hold any bytes; never throw over bad UTF-8.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// The pointer leads into entries_, so it is invalid once an entry is added or erased.
const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
  for (const Entry& e : entries_)
    if (e.key == key) return &e.value;
  return nullptr;
}

PreferenceStore::Value* PreferenceStore::Find(std::string_view key) {
  for (Entry& e : entries_)
    if (e.key == key) return &e.value;
  return nullptr;
}

bool PreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::string_view PreferenceStore::DroppedKind(std::string_view key) const {
  for (const DroppedKey& d : dropped_)
    if (d.key == key) return d.kind;
  return {};
}

PreferenceStore::LoadSource PreferenceStore::SourceOf(std::string_view key) const {
  if (!HasKey(key)) return LoadSource::None;
  const bool tookBackup = std::find(fromBackup_.begin(), fromBackup_.end(), key) != fromBackup_.end();
  return tookBackup ? LoadSource::Backup : source_;
}

int PreferenceStore::GetInt(std::string_view key, int def) const {
  const Value* v = Find(key);
  if (!v) return def;
  // A stored 3.0 is a double and is not converted: the mismatch is logged and the default
  // returned.
  if (const int* i = std::get_if<int>(v)) return *i;
  Log::Error("prefs: \"" + std::string(key) + "\" holds " + KindOf(*v) + ", not an integer; using " +
             std::to_string(def));
  return def;
}

std::optional<double> PreferenceStore::GetNumber(std::string_view key) const {
  const Value* v = Find(key);
  if (!v) return std::nullopt;
  // Every int is exactly representable as a double, so widening loses nothing.
  if (const int* i = std::get_if<int>(v)) return *i;
  if (const double* d = std::get_if<double>(v)) return *d;
  Log::Error("prefs: \"" + std::string(key) + "\" holds a text, not a number; using the default");
  return std::nullopt;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
  const Value* v = Find(key);
  if (!v) return std::string(def);
  if (const std::string* s = std::get_if<std::string>(v)) return *s;
  Log::Error("prefs: \"" + std::string(key) + "\" holds " + KindOf(*v) + ", not a text; using the default");
  return std::string(def);
}

void PreferenceStore::ForgetOrigin(std::string_view key) {
  std::erase_if(fromBackup_, [&](const std::string& k) { return k == key; });
  std::erase_if(dropped_, [&](const DroppedKey& d) { return d.key == key; });
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  ForgetOrigin(key);
  // An existing entry is changed in place, even from another kind, so its position in the saved
  // file stays and keys remain unique.
  if (Value* v = Find(key))
    *v = value;
  else
    entries_.push_back({std::string(key), value});
}

void PreferenceStore::SetNumber(std::string_view key, double value) {
  // JSON has no infinities or NaN: such a value would be written as null and
  // lost. The caller's mistake is said, and the stored value stays.
  if (!std::isfinite(value)) {
    Log::Error("prefs: a number that is not finite was given for \"" + std::string(key) +
               "\"; the stored value is kept");
    return;
  }
  // Comes after the finite check because a refused value leaves both the stored value and its
  // origin as they were.
  ForgetOrigin(key);
  if (Value* v = Find(key))
    *v = value;
  else
    entries_.push_back({std::string(key), value});
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  ForgetOrigin(key);
  if (Value* v = Find(key))
    *v = std::string(value);
  else
    entries_.push_back({std::string(key), std::string(value)});
}

void PreferenceStore::DeleteKey(std::string_view key) {
  ForgetOrigin(key);
  std::erase_if(entries_, [&](const Entry& e) { return e.key == key; });
}

void PreferenceStore::DeleteAll() {
  fromBackup_.clear();
  dropped_.clear();
  entries_.clear();
}

}  // namespace eng
