/*
 * Filters each log line by level, then hands it to the installed sink, or to standard error when
 * there is none, and also to a file if one is open. All of this shares one state object.
 * LogCapture swaps its own sink in and restores the previous one when destroyed.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace eng {
namespace {

struct LogState {
  Log::Sink sink;
  std::ofstream file;
  LogLevel minimum = LogLevel::Info;
};

// Built on first use, so logging during another file's static initialisation works.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (static_cast<int>(level) < static_cast<int>(s.minimum)) return;
  if (s.sink) {
    s.sink(level, text);
  } else {
    // The precision bounds the read, since a string_view need not be null-terminated.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                 text.data());
  }
  if (s.file.is_open()) {
    s.file << '[' << LogLevelName(level) << "] " << text << '\n';
    // Flushed per line, so a message logged just before std::abort still reaches the file.
    s.file.flush();
  }
}

Log::Sink Log::SetSink(Sink sink) {
  Sink old = std::move(State().sink);
  State().sink = std::move(sink);
  return old;
}

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  // Opening an already open ofstream fails, so the old file is closed first.
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

// Nested captures must end in reverse order, or a sink pointing at a destroyed capture is
// reinstalled.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view fragment) const {
  for (const LogLine& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const LogLine& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

size_t LogCapture::Count(LogLevel level) const {
  size_t n = 0;
  for (const LogLine& l : lines_) n += l.level == level;
  return n;
}

}  // namespace eng
