#pragma once
// A headless run of the real game for tests: a fresh World, the real assets,
// a scratch data folder, captured bus events, log lines and the latest
// analytics events, and a scripted finger. Shared by the game tests and the
// benchmarks.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world_api.h"

namespace testing_support {

// A scratch folder removed at the end of its scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct RaisedEvent {
  int frame;
  float time;
  std::string name;
  std::optional<std::string> payload;
};

// Records every bus event of the current World.
class EventRecorder {
 public:
  EventRecorder();
  ~EventRecorder();
  const std::vector<RaisedEvent>& events() const { return events_; }
  int Count(const std::string& name) const;
  // Index of the first event with that name, or -1.
  int IndexOf(const std::string& name) const;
  const RaisedEvent* Last(const std::string& name) const;
  void Clear() { events_.clear(); }

 private:
  static void OnEvent(void* self, const std::string& name, const std::string* payload);
  std::vector<RaisedEvent> events_;
};

// The first boss level of the shipped catalogue (Data/MapsLoader): the first
// level past its fixed maps that falls on the boss period; 0 when none does.
// Call it before a GameRun: it loads the catalogue in a World of its own.
int FirstBossLevel();

class GameRun {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr int kWidth = 540, kHeight = 960;  // the default window

  // Starts the game; `prefsJson`, when given, is written as the stored
  // prefs.json first.
  explicit GameRun(std::optional<std::string> prefsJson = std::nullopt,
                   std::optional<int> level = std::nullopt, uint64_t seed = 1,
                   std::optional<std::string> backupJson = std::nullopt);
  ~GameRun();

  eng::World& world() { return *world_; }
  const std::filesystem::path& dataDir() const { return data_.path(); }
  bool started() const { return started_; }
  const std::string& startError() const { return startError_; }
  EventRecorder& events() { return *events_; }

  void Frames(int n);
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
  // Runs until the lobby is up (the banner was raised), at most `limit` s.
  bool UntilLobby(float limit = 6.0f);
  // Holds a finger at (x, y) for `frames` frames, then lifts it.
  void Tap(float x, float y, int frames = 3);
  void Quit();
  // Stops recording bus events; events() must not be used afterwards. The
  // recorder copies every event, which frames that count their own heap
  // allocations cannot afford.
  void StopRecording() { events_.reset(); }

 private:
  TempDir data_;
  std::optional<eng::World> world_;
  std::optional<EventRecorder> events_;
  bool started_ = false;
  std::string startError_;
};

}  // namespace testing_support
