/*
 * Runs the game without a window for tests. GameRun writes any stored preferences into a scratch
 * folder, creates the World, attaches an EventRecorder and only then starts the game, so that
 * events raised during the start are captured too. After that, time moves only when a test asks
 * for frames, each a Tick of the same fixed length.
 */
#include "tests/support/game_fixture.h"

#include <atomic>
#include <fstream>
#include <random>

#include "engine/assets/resources.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/services/analytics_client.h"
#include "game/core/event_manager.h"
#include "game/core/game_setup.h"
#include "game/levels/maps_loader.h"

namespace testing_support {

// The counter keeps folders within one process apart even if the random number repeats; the random
// number separates processes running at the same time.
TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("zs-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

// The error_code overload reports a failed removal without throwing, which a destructor must not
// do.
TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// With 10 maps and a frequency of 4 the search starts at 11 and returns 12. A negative frequency
// counts as a period of 1 and gives 11. Zero returns early, since it would be a division by zero
// in the loop.
int FirstBossLevel() {
  eng::World world;
  eng::Resources& res = world.Service<eng::Resources>();
  res.SetRoots({std::filesystem::path(ZS_ASSETS_DIR) / "Resources", ZS_GENERATED_DIR});
  const std::shared_ptr<game::MapsLoader> loader = res.Load<game::MapsLoader>("Data/MapsLoader");
  if (!loader || loader->bossFrequency == 0) return 0;
  const int period = loader->bossFrequency < 0 ? 1 : loader->bossFrequency;
  int level = static_cast<int>(loader->maps.size()) + 1;
  while (level % period != 0) ++level;
  return level;
}

EventRecorder::EventRecorder() { game::EventManager::instance().SetTracer(&OnEvent, this); }

EventRecorder::~EventRecorder() { game::EventManager::instance().SetTracer(nullptr, nullptr); }

// An event raised with no current World is stamped frame 0, time 0. A null payload is stored as
// nullopt, which keeps it distinct from an empty string.
void EventRecorder::OnEvent(void* self, const std::string& name, const std::string* payload) {
  auto* r = static_cast<EventRecorder*>(self);
  eng::World* w = eng::World::Current();
  r->events_.push_back({w ? w->time().frameCount : 0, w ? w->time().time : 0.0f, name,
                        payload ? std::optional<std::string>(*payload) : std::nullopt});
}

int EventRecorder::Count(const std::string& name) const {
  int n = 0;
  for (const auto& e : events_) n += e.name == name;
  return n;
}

int EventRecorder::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < events_.size(); ++i)
    if (events_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer leads into the recorder's vector, so another recorded event or Clear() can
// invalidate it.
const RaisedEvent* EventRecorder::Last(const std::string& name) const {
  for (auto it = events_.rbegin(); it != events_.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

GameRun::GameRun(std::optional<std::string> prefsJson, std::optional<int> level, uint64_t seed,
                 std::optional<std::string> backupJson) {
  // The temporary stream closes at the end of the statement, so the file is complete before
  // StartGame runs.
  if (prefsJson) std::ofstream(data_.path() / "prefs.json") << *prefsJson;
  if (backupJson) std::ofstream(data_.path() / "prefs.json.bak") << *backupJson;
  world_.emplace(seed);
  world_->Service<eng::Screen>().SetSize(kWidth, kHeight);
  // The last few analytics events, for tests; the file holds them all.
  world_->Service<eng::AnalyticsClient>().SetCapture(true);
  events_.emplace();
  game::GameSetup setup;
  setup.assetsDir = ZS_ASSETS_DIR;
  setup.extraResourceRoots.push_back(ZS_GENERATED_DIR);
  setup.dataDir = data_.path();
  setup.level = level;
  started_ = game::StartGame(*world_, setup, startError_);
}

// The recorder unhooks its tracer while the World still exists. The scratch folder, declared
// first, is removed last.
GameRun::~GameRun() {
  events_.reset();
  world_.reset();
}

void GameRun::Frames(int n) {
  for (int i = 0; i < n; ++i) world_->Tick(kFrame);
}

// Checks before each tick, so a lobby that is already up costs no frames. The default limit allows
// about 360 ticks.
bool GameRun::UntilLobby(float limit) {
  for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
    if (events_->Count("ShowBanner") > 0) return true;
    world_->Tick(kFrame);
  }
  return events_->Count("ShowBanner") > 0;
}

// The additional frame after the lift lets the game see the release: the default tap takes four
// ticks.
void GameRun::Tap(float x, float y, int frames) {
  world_->input().SetTouches({{0, {x, y}}});
  Frames(frames);
  world_->input().SetTouches({});
  Frames(1);
}

void GameRun::Quit() { game::StopGame(*world_); }

}  // namespace testing_support
