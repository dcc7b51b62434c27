#pragma once
// AnalyticsClient: the local stand-in for an analytics service. It owns the
// append-only queue `DIR/analytics.jsonl` (one JSON object per line:
// "time" in UTC ISO 8601 with milliseconds, "session", "event", "properties"
// with keys in the order the sender added them) and an in-memory list of
// every event sent, for tests.
//
// Promises: with session tracking on it writes "session_start" at Initialize
// and "session_end" at Shutdown (or destruction) by itself; every line is
// flushed as it is written; a write failure is logged once and never stops
// the game; the service key is never logged or written. Nothing throws.
//
// Game-loop thread only.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

class AnalyticsClient {
 public:
  using PropertyValue = std::variant<bool, int64_t, double, std::string>;
  using Properties = std::vector<std::pair<std::string, PropertyValue>>;
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  struct SentEvent {
    std::string name;
    Properties properties;
    bool operator==(const SentEvent&) const = default;
  };

  static constexpr std::string_view kFileName = "analytics.jsonl";

  AnalyticsClient();
  ~AnalyticsClient();
  AnalyticsClient(const AnalyticsClient&) = delete;
  AnalyticsClient& operator=(const AnalyticsClient&) = delete;

  // Set before Initialize. The clock stamps events; the system clock by default.
  void SetClock(Clock clock);
  // Also writes every event to the log at info level.
  void SetLogging(bool on) { logging_ = on; }
  void SetSessionTracking(bool on) { sessionTracking_ = on; }

  // Opens `dir/analytics.jsonl` for appending (creating `dir`). The key only
  // says which service account to use; it is not kept. False when the file
  // cannot be opened: events are then kept in memory only.
  bool Initialize(std::string key, const std::filesystem::path& dir);
  // Ends the session and closes the file. Safe to call more than once.
  void Shutdown();

  void LogEvent(std::string_view name) { LogEvent(name, {}); }
  void LogEvent(std::string_view name, const Properties& properties);

  bool initialized() const { return initialized_; }
  const std::string& sessionId() const { return sessionId_; }
  const std::vector<SentEvent>& sentEvents() const { return sent_; }
  void ClearSentEvents() { sent_.clear(); }

 private:
  std::string FormatLine(std::string_view name, const Properties& properties) const;
  void Append(const std::string& line);

  Clock clock_;
  bool logging_ = false;
  bool sessionTracking_ = false;
  bool initialized_ = false;
  bool sessionOpen_ = false;
  bool writeFailed_ = false;
  std::string sessionId_;
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::vector<SentEvent> sent_;
};

}  // namespace eng
