/*
 * Feeds touch recordings, one JSON object per line, to Input and checks what each frame then
 * reports. A test writes its text with Write, hands the path to StartReplay, then steps the clock
 * with BeginFrame and reads the touches. The refusal tests share one shape: a good one-touch
 * recording is loaded, a bad source is offered, and frame 1 is begun to show that the first
 * recording survived. Where the bad text goes through Write it overwrites the good file, so a
 * replay has to live on without its file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <istream>
#include <streambuf>
#include <string>

#include "engine/platform/input.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class InputReplayTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The error_code overload keeps teardown from throwing if the file cannot be removed.
    std::error_code ec;
    fs::remove(file, ec);
  }
  std::string Write(const std::string& text) {
    // Opening truncates, so a second call replaces the first text. The unnamed stream closes at
    // the end of this statement, before the path is handed out.
    std::ofstream(file) << text;
    return file.string();
  }
  static inline int made = 0;
  // The process id keeps test programs running side by side apart, the counter the tests within
  // one program.
  fs::path file = fs::temp_directory_path() / ("zs_replay_" + std::to_string(::getpid()) + "_" +
                                               std::to_string(++made) + ".jsonl");
};

TEST_F(InputReplayTest, RecordedFramesComeBackAtTheirFrame) {
  Input input;
  std::string error;
  // The blank line between the two records has to be skipped, not refused.
  ASSERT_TRUE(input.StartReplay(Write("{\"frame\":2,\"touches\":[{\"x\":270,\"y\":480.5}]}\n"
                                      "\n"
                                      "{\"frame\":3,\"touches\":[]}\n"),
                                &error))
      << error;
  input.BeginFrame(1);
  EXPECT_EQ(input.touchCount(), 0);
  input.BeginFrame(2);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{270, 480.5f}));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  input.BeginFrame(3);
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputReplayTest, LinesAreCappedSoAFileWithoutBreaksIsRefused) {
  Input input;
  std::string error;
  std::string fits = "{\"frame\":1,\"touches\":[{\"x\":1,\"y\":2}]}";
  // Padded with spaces to exactly the cap, newline not counted: the longest line that must still
  // load.
  fits.resize(Input::kMaxReplayLineBytes, ' ');
  ASSERT_TRUE(input.StartReplay(Write(fits + "\n{\"frame\":2,\"touches\":[]}"), &error)) << error;
  const std::string path = Write(std::string(3 * Input::kMaxReplayLineBytes, '\0'));
  EXPECT_FALSE(input.StartReplay(path, &error));
  EXPECT_EQ(error, path + ":1: line longer than 65536 bytes");
  input.BeginFrame(1);
  EXPECT_EQ(input.touchCount(), 1);  // the first file still plays
}

TEST_F(InputReplayTest, AFolderIsRefusedInOneLine) {
  Input input;
  std::string error;
  ASSERT_TRUE(input.StartReplay(Write("{\"frame\":1,\"touches\":[{\"x\":1,\"y\":2}]}\n"), &error));
  // A second path next to the fixture's file; TearDown does not know it, so the test removes it
  // itself.
  const fs::path folder = file.string() + ".d";
  fs::create_directory(folder);
  EXPECT_FALSE(input.StartReplay(folder.string(), &error));
  EXPECT_EQ(error, "cannot read input replay " + folder.string() + " (it is a folder)");
  fs::remove(folder);

  // Any other failing read, as the stream buffer throws it.
  struct FailingRead : std::streambuf {
    // The buffer never sets up a get area, so the very first read ends here.
    int_type underflow() override { throw std::ios_base::failure("read error"); }
  } buffer;
  std::istream failing(&buffer);
  EXPECT_FALSE(input.StartReplay(failing, "dev", &error));
  // Only the start is compared, as the library may append its own words to the exception's text.
  EXPECT_EQ(error.rfind("dev:1: cannot be read (read error", 0), 0u) << error;
  input.BeginFrame(1);
  EXPECT_EQ(input.touchCount(), 1);  // the first file still plays
}

struct BadLine {
  const char* label;
  const char* line;
  const char* error;  // after "<file>:2: "
};

// FrameBeyondInt is 2^32 + 1, which would pass as frame 1 if cut to 32 bits; 1e39 is a fine double
// but above the largest float, about 3.4e38. FrameTwice clashes with the good first line the test
// puts before each of these.
const BadLine kBadLines[] = {
    {"NotJson", "{\"frame\":", "not a JSON object"},
    {"NoFrame", "{\"touches\":[]}", "missing \"frame\""},
    {"FractionFrame", "{\"frame\":1.5,\"touches\":[]}", "\"frame\" must be a whole number, not 1.5"},
    {"TextFrame", "{\"frame\":\"x\",\"touches\":[]}", "\"frame\" must be a whole number, not \"x\""},
    {"NegativeFrame", "{\"frame\":-1,\"touches\":[]}", "\"frame\" must be 0..2147483647"},
    {"FrameBeyondInt", "{\"frame\":4294967297,\"touches\":[]}", "\"frame\" must be 0..2147483647"},
    {"FrameBeyondInt64", "{\"frame\":18446744073709551615,\"touches\":[]}",
     "\"frame\" must be 0..2147483647"},
    {"TouchWithoutY", "{\"frame\":5,\"touches\":[{\"x\":1}]}",
     "a touch needs numbers \"x\" and \"y\""},
    {"TouchBeyondFloat", "{\"frame\":5,\"touches\":[{\"x\":1,\"y\":1e39}]}",
     "a touch needs numbers \"x\" and \"y\""},
    {"FrameTwice", "{\"frame\":1,\"touches\":[]}", "frame 1 is given twice"},
};

class BadReplayTest : public InputReplayTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadReplayTest, NamesTheLineAndKeepsTheReplayThatRuns) {
  Input input;
  std::string error;
  ASSERT_TRUE(input.StartReplay(Write("{\"frame\":1,\"touches\":[{\"x\":10,\"y\":20}]}\n"), &error));
  // The good first line gives frame 1 no touches, so a half-adopted file would show as a count of
  // 0 below.
  const std::string path = Write(std::string("{\"frame\":1,\"touches\":[]}\n") + GetParam().line);
  EXPECT_FALSE(input.StartReplay(path, &error));
  EXPECT_EQ(error, path + ":2: " + GetParam().error);
  input.BeginFrame(1);
  EXPECT_EQ(input.touchCount(), 1);  // the first file still plays
}

INSTANTIATE_TEST_SUITE_P(Table, BadReplayTest, ::testing::ValuesIn(kBadLines),
                         [](const auto& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace eng
