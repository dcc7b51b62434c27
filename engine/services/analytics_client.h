#pragma once
// AnalyticsClient: the local stand-in for an analytics service. It owns the
// append-only queue `DIR/analytics.jsonl` (one JSON object per line:
// "time" in UTC ISO 8601 with milliseconds, "session", "event", "properties"
// with keys in the order the sender added them). An event is kept in memory
// only while its line is written; tests that want to look at events without
// reading the file switch on a capture of the few most recent ones.
//
// Promises: with session tracking on it writes "session_start" at Initialize
// and "session_end" at Shutdown (or destruction) by itself; every line is
// flushed as it is written; a write failure is logged once and never stops
// the game; the service key is never logged or written; memory does not grow
// with the number of events sent. Nothing throws.
//
// Game-loop thread only.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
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
  // Events the capture holds at most; older ones drop out.
  static constexpr size_t kCaptureCapacity = 16;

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
  // cannot be opened: events are then not queued.
  bool Initialize(std::string key, const std::filesystem::path& dir);
  // Ends the session and closes the file. Safe to call more than once.
  void Shutdown();

  void LogEvent(std::string_view name) { LogEvent(name, {}); }
  void LogEvent(std::string_view name, const Properties& properties);

  bool initialized() const { return initialized_; }
  const std::string& sessionId() const { return sessionId_; }

  // Tests: keeps the last kCaptureCapacity events sent from now on, oldest
  // first, whether or not they reached the file. Off by default.
  void SetCapture(bool on);
  const std::deque<SentEvent>& capturedEvents() const { return captured_; }
  // Events sent while capturing, including those that have dropped out.
  size_t capturedCount() const { return capturedCount_; }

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
  bool capturing_ = false;
  std::deque<SentEvent> captured_;
  size_t capturedCount_ = 0;
};

}  // namespace eng
