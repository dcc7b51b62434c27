/*
 * Checks the analytics client by reading back the file it appends to, one JSON object per line.
 * Each test gets its own folder, gives it to Initialize, logs events and then looks at the lines,
 * the in-memory capture or the captured log. Clients often live in an inner scope because their
 * destructor ends the session, which can add a last line. The failure tests check that unusable
 * files cost one error and do not stop the caller.
 */
#include "engine/services/analytics_client.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Properties = AnalyticsClient::Properties;

// 2026-12-23 02:45:01.123 UTC.
std::chrono::system_clock::time_point FixedTime() {
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(1797993901123));
}

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    // The process id keeps test processes running side by side apart, and the counter does so for
    // tests within one process. The folder is only cleared, not created: making it is the client's
    // work.
    dir = fs::temp_directory_path() /
          ("zs_analytics_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<std::string> Lines() const {
    // A missing file simply yields no lines.
    std::ifstream in(dir / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir;
};

TEST_F(AnalyticsTest, WritesOneLinePerEventWithPropertiesInTheOrderGiven) {
  std::string session;
  {
    AnalyticsClient client;
    // A fixed clock gives all lines the same time, so they can share one expected head.
    client.SetClock(FixedTime);
    // Tracking adds session_start and session_end, which is why three LogEvent calls give five
    // lines.
    client.SetSessionTracking(true);
    ASSERT_TRUE(client.Initialize("key", dir));
    // Copied out because the client is gone by the time the lines are compared.
    session = client.sessionId();
    client.LogEvent("start_app");
    client.LogEvent("level_finish", {{"level_id", 3},
                                     {"result", "success"},
                                     {"weapon", int64_t{-2}},
                                     {"rewarded_triggered", "False"},
                                     {"currency_obtained", "17"},
                                     {"internal_level_id", "Map3"}});
    // The names are deliberately not in alphabetical order, so sorted storage would fail here, and
    // the quote inside the last value must come out escaped.
    client.LogEvent("z", {{"zeta", true}, {"alpha", 1.5}, {"mid", std::string("a\"b")}});
  }  // the destructor ends the session

  const std::string head = "{\"time\":\"2026-12-23T02:45:01.123Z\",\"session\":\"" + session + "\",";
  const std::vector<std::string> want = {
      head + "\"event\":\"session_start\",\"properties\":{}}",
      head + "\"event\":\"start_app\",\"properties\":{}}",
      head + "\"event\":\"level_finish\",\"properties\":{\"level_id\":3,\"result\":\"success\","
             "\"weapon\":-2,\"rewarded_triggered\":\"False\",\"currency_obtained\":\"17\","
             "\"internal_level_id\":\"Map3\"}}",
      head + "\"event\":\"z\",\"properties\":{\"zeta\":true,\"alpha\":1.5,\"mid\":\"a\\\"b\"}}",
      head + "\"event\":\"session_end\",\"properties\":{}}",
  };
  EXPECT_EQ(Lines(), want);
  EXPECT_EQ(session.size(), 16u);
}

TEST_F(AnalyticsTest, CapturesSentEventsAndAppendsAcrossRuns) {
  // Each round has its own client on the same folder, so the second must append to the first one's
  // file and use another session id.
  for (int run = 0; run < 2; ++run) {
    AnalyticsClient client;
    client.SetCapture(true);
    client.Initialize("key", dir);
    client.LogEvent("item_acquired", {{"type", "skin"}, {"type_id", 4}, {"price", 300}});
    ASSERT_EQ(client.capturedEvents().size(), 1u);  // no session events without tracking
    Properties want = {{"type", "skin"}, {"type_id", 4}, {"price", 300}};
    EXPECT_EQ(client.capturedEvents()[0], (AnalyticsClient::SentEvent{"item_acquired", want}));
  }
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  auto session = [](const std::string& line) {
    size_t at = line.find("\"session\":\"");
    // 28 characters cover the 11 of the key and its opening quote, the 16 of the id and the
    // closing quote.
    return at == std::string::npos ? std::string() : line.substr(at, 28);
  };
  EXPECT_FALSE(session(lines[0]).empty());
  EXPECT_NE(session(lines[0]), session(lines[1]));
}

TEST_F(AnalyticsTest, NeverWritesOrLogsTheKey) {
  LogCapture log;
  {
    AnalyticsClient client;
    client.SetLogging(true);
    client.SetSessionTracking(true);
    client.Initialize("s3cr3t-service-key", dir);
    client.LogEvent("start_app");
  }
  // Shows that logging was really on; otherwise the absence of the key from the log would prove
  // nothing.
  EXPECT_TRUE(log.Contains(LogLevel::Info, "start_app"));
  EXPECT_FALSE(log.Contains("s3cr3t"));
  for (const std::string& line : Lines()) EXPECT_EQ(line.find("s3cr3t"), std::string::npos);
}

TEST_F(AnalyticsTest, WriteFailuresAreLoggedOnceAndTheGameGoesOn) {
  fs::create_directories(dir);
  // On Linux this device opens normally but fails every write as if the disk were full. Initialize
  // therefore succeeds and the trouble only appears when events are written.
  fs::create_symlink("/dev/full", dir / "analytics.jsonl");
  LogCapture log;
  AnalyticsClient client;
  client.SetCapture(true);
  EXPECT_TRUE(client.Initialize("key", dir));
  for (int i = 0; i < 3; ++i) client.LogEvent("level_start", {{"level_id", i}});
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  // The capture counts an event even when its write failed.
  EXPECT_EQ(client.capturedCount(), 3u);

  // A folder that cannot exist: nothing is written; one error says so.
  AnalyticsClient blocked;
  // The parent in this path is not a directory, so the folder cannot be created.
  EXPECT_FALSE(blocked.Initialize("key", dir / "analytics.jsonl" / "sub"));
  blocked.LogEvent("start_app");
  // One error from each client: the event sent after the failed Initialize adds none.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(AnalyticsTest, EventsBeforeInitializeAreNotQueued) {
  LogCapture log;
  AnalyticsClient client;
  client.LogEvent("start_app");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "before Initialize"));
  // The refused event must not create the folder either.
  EXPECT_FALSE(fs::exists(dir));
}

// The file is the queue: every event reaches it, while the capture keeps
// only the latest few, however many are sent.
TEST_F(AnalyticsTest, ManyEventsReachTheFileWhileTheCaptureStaysBounded) {
  constexpr int kEvents = 5000;
  {
    AnalyticsClient client;
    client.SetCapture(true);
    ASSERT_TRUE(client.Initialize("key", dir));
    for (int i = 0; i < kEvents; ++i) {
      client.LogEvent("level_finish", {{"level_id", i}, {"result", "success"}});
      ASSERT_LE(client.capturedEvents().size(), AnalyticsClient::kCaptureCapacity);
    }
    EXPECT_EQ(client.capturedCount(), static_cast<size_t>(kEvents));
    ASSERT_EQ(client.capturedEvents().size(), AnalyticsClient::kCaptureCapacity);
    const Properties last = {{"level_id", kEvents - 1}, {"result", "success"}};
    EXPECT_EQ(client.capturedEvents().back(), (AnalyticsClient::SentEvent{"level_finish", last}));
    // With N events kept out of 5000, the ids run from 5000 - N to 4999, so this is the first one
    // still held.
    const Properties oldest = {{"level_id", kEvents - static_cast<int>(AnalyticsClient::kCaptureCapacity)},
                               {"result", "success"}};
    EXPECT_EQ(client.capturedEvents().front().properties, oldest);
  }
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(kEvents));
  // The comma after the number makes sure the whole id is matched.
  EXPECT_NE(lines.back().find("\"level_id\":4999,"), std::string::npos) << lines.back();
}

}  // namespace
}  // namespace eng
