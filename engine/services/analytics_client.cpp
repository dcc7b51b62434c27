/*
 * Turns each event into one line of JSON and appends it to a file that stays open from Initialize
 * to Shutdown. LogEvent is the single path for game events and session markers alike: it captures
 * first, then refuses events outside that span, then formats, optionally logs and writes. A file
 * that cannot be opened still leaves the client initialised, so events keep reaching the capture
 * and the log.
 */
#include "engine/services/analytics_client.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/log.h"

namespace eng {
namespace {

std::string IsoUtc(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  auto ms = time_point_cast<milliseconds>(t).time_since_epoch().count();
  auto seconds = static_cast<std::time_t>(ms / 1000);
  int millis = static_cast<int>(ms % 1000);
  // For -1 ms the division gives 0 seconds and -1 ms, which becomes -1 second and 999 ms:
  // 1969-12-31T23:59:59.999Z.
  if (millis < 0) {  // before 1970: floor, not truncate
    millis += 1000;
    --seconds;
  }
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[40];
  size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  std::snprintf(text + n, sizeof text - n, ".%03dZ", millis);
  return text;
}

std::string NewSessionId() {
  std::random_device device;
  uint64_t seed = (uint64_t{device()} << 32) ^ device() ^
                  static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::mt19937_64 random(seed);
  // Sixteen hex digits, padded with leading zeros, plus the terminator.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random()));
  return text;
}

}  // namespace

AnalyticsClient::AnalyticsClient() : clock_([] { return std::chrono::system_clock::now(); }) {}

AnalyticsClient::~AnalyticsClient() { Shutdown(); }

void AnalyticsClient::SetClock(Clock clock) {
  // An empty function would throw when called, so it selects the system clock instead.
  clock_ = clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); });
}

bool AnalyticsClient::Initialize(std::string key, const std::filesystem::path& dir) {
  if (initialized_) {
    Log::Warning("analytics: Initialize called twice; the first setup stays");
    return file_ != nullptr;
  }
  // The key would select the service account; the local queue needs none.
  if (key.empty()) Log::Warning("analytics: initialised without a service key");
  key.clear();

  // Set before the session starts, because LogEvent turns away events while this is false.
  initialized_ = true;
  writeFailed_ = false;
  sessionId_ = NewSessionId();
  path_ = dir / kFileName;
  std::error_code ec;
  // The error code is not examined: if the directory is unusable, the fopen below fails and
  // reports it.
  std::filesystem::create_directories(dir, ec);
  file_ = std::fopen(path_.c_str(), "a");
  if (!file_) {
    writeFailed_ = true;
    Log::Error("analytics: cannot open '" + path_.string() + "' (" + std::strerror(errno) +
               "); events are not queued");
  }
  if (sessionTracking_) {
    sessionOpen_ = true;
    LogEvent("session_start");
  }
  return file_ != nullptr;
}

void AnalyticsClient::Shutdown() {
  if (!initialized_) return;
  // The end marker needs the file open and initialized_ still true, so it comes first. Testing
  // sessionOpen_ rather than sessionTracking_ pairs it with a written start even if tracking was
  // switched meanwhile.
  if (sessionOpen_) LogEvent("session_end");
  sessionOpen_ = false;
  if (file_) std::fclose(file_);
  file_ = nullptr;
  initialized_ = false;
}

void AnalyticsClient::SetCapture(bool on) {
  capturing_ = on;
  // Switching off clears the capture as well, so read it before that.
  captured_.clear();
  capturedCount_ = 0;
}

void AnalyticsClient::LogEvent(std::string_view name, const Properties& properties) {
  // Capturing precedes the initialisation check, so early events are seen too. After 20 events the
  // deque holds the last 16 and the count reads 20.
  if (capturing_) {
    if (captured_.size() == kCaptureCapacity) captured_.pop_front();
    captured_.push_back({std::string(name), properties});
    ++capturedCount_;
  }
  if (!initialized_) {
    Log::Warning("analytics: event \"" + std::string(name) + "\" sent before Initialize; not queued");
    return;
  }
  std::string line = FormatLine(name, properties);
  if (logging_) Log::Info("analytics: " + line);
  Append(line);
}

std::string AnalyticsClient::FormatLine(std::string_view name, const Properties& properties) const {
  // The ordered type keeps insertion order, where plain json would sort the keys. A repeated key
  // keeps its first position and takes the last value.
  nlohmann::ordered_json props = nlohmann::ordered_json::object();
  for (const auto& [key, value] : properties)
    std::visit([&, &k = key](const auto& v) { props[k] = v; }, value);
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["time"] = IsoUtc(clock_());
  line["session"] = sessionId_;
  line["event"] = std::string(name);
  line["properties"] = std::move(props);
  // Texts from the game may hold any bytes; a bad one must not throw.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AnalyticsClient::Append(const std::string& line) {
  if (!file_) return;
  // The chain stops at the first failure. Later events still try to write, but writeFailed_
  // silences further errors until the next Initialize.
  bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
            std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
  if (!ok && !writeFailed_) {
    writeFailed_ = true;
    Log::Error("analytics: writing to '" + path_.string() + "' failed (" + std::strerror(errno) +
               "); events that cannot be written are dropped");
  }
}

}  // namespace eng
