// Analytics as the game sends it: the client switched on by AnalyticsLoader
// with the key from the environment (which goes nowhere else), the text
// messages it takes from outside, and every event of the catalogue read back
// from the queue file of a run that drives the stage screen and the store.
#include "game/analytics/analytics_loader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/entity.h"
#include "engine/platform/preference_store.h"
#include "engine/services/analytics_client.h"
#include "game/core/event_manager.h"
#include "game/core/game_global.h"
#include "game/progress/game_progress.h"
#include "game/store/purchable_button.h"
#include "game/store/store.h"
#include "game/ui/ui_stage.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::TempDir;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<nlohmann::ordered_json> QueueLines(const fs::path& dir) {
  std::vector<nlohmann::ordered_json> lines;
  std::ifstream in(dir / "analytics.jsonl");
  for (std::string line; std::getline(in, line);)
    lines.push_back(nlohmann::ordered_json::parse(line));
  return lines;
}

// The service key for one test, removed again at its end.
class KeyInEnvironment {
 public:
  explicit KeyInEnvironment(const char* key) { setenv(AnalyticsLoader::kKeyVariable, key, 1); }
  ~KeyInEnvironment() { unsetenv(AnalyticsLoader::kKeyVariable); }
};

TEST(AnalyticsLoaderTest, TheKeyFromTheEnvironmentOpensTheQueueAndIsWrittenNowhere) {
  constexpr const char* kSecret = "zs-secret-4f9d2c71e8";
  KeyInEnvironment key(kSecret);
  eng::LogCapture log;
  fs::path dir;
  {
    GameRun run;
    ASSERT_TRUE(run.UntilLobby());
    dir = run.dataDir();
    EXPECT_TRUE(run.world().Service<eng::AnalyticsClient>().initialized());
    run.Tap(270, 480);
    run.Quit();

    // Opened before the game manager's first report, with a session around it.
    const auto lines = QueueLines(dir);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front()["event"], "session_start");
    EXPECT_EQ(lines[1]["event"], "start_app");
    EXPECT_EQ(lines.back()["event"], "session_end");

    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      EXPECT_EQ(ReadAll(entry.path()).find(kSecret), std::string::npos) << entry.path();
    }
  }
  ASSERT_FALSE(log.lines().empty());
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find(kSecret), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("before Initialize"), std::string::npos) << line.text;
  }
}

// Messages from outside: the name ends at the first "#", the rest is a flat
// JSON object whose members become the properties in their order.
TEST(AnalyticsLoaderTest, MessagesAreSentWithTheirPropertiesOrRefusedWithOneError) {
  using Props = eng::AnalyticsClient::Properties;
  struct Case {
    const char* message;
    bool sent;
    const char* name;
    Props properties;
  };
  const std::vector<Case> cases = {
      {"empty#{}", true, "empty", {}},
      {"ordered#{\"z\":3,\"a\":\"x\",\"f\":0.5,\"b\":true}", true, "ordered",
       {{"z", int64_t{3}}, {"a", std::string("x")}, {"f", 0.5}, {"b", true}}},
      {"twice#{\"note\":\"a#b\"}", true, "twice", {{"note", std::string("a#b")}}},
      {"no properties", false, "", {}},
      {"broken#{\"a\":", false, "", {}},
      {"array#[1,2]", false, "", {}},
      {"nested#{\"a\":{\"b\":1}}", false, "", {}},
  };
  TempDir data;
  eng::World world;
  world.Service<eng::PreferenceStore>().Open(data.path());
  AnalyticsLoader& loader = world.CreateEntity("Analytics").AddComponent<AnalyticsLoader>();
  eng::AnalyticsClient& client = world.Service<eng::AnalyticsClient>();
  ASSERT_TRUE(client.initialized());
  client.SetCapture(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const size_t before = client.capturedCount();
    eng::LogCapture log;
    loader.LogEvent(c.message);
    ASSERT_EQ(client.capturedCount(), before + (c.sent ? 1 : 0));
    if (c.sent) {
      EXPECT_EQ(client.capturedEvents().back().name, c.name);
      EXPECT_EQ(client.capturedEvents().back().properties, c.properties);
    } else {
      // The message's own trace, then the one line that says why nothing went.
      ASSERT_FALSE(log.lines().empty());
      EXPECT_NE(log.lines().back().text.find("nothing is sent"), std::string::npos);
    }
  }
  loader.LogEventNoData("plain#{}");
  EXPECT_EQ(client.capturedEvents().back().name, "plain#{}");
  EXPECT_TRUE(client.capturedEvents().back().properties.empty());
}

GameProgress& Progress() { return *GameGlobal::Instance().gameProgress; }

// Every event the game reports, with its properties in the order of the
// catalogue; "i" an integer, "s" a text.
const std::map<std::string, std::vector<std::pair<std::string, char>>>& Catalogue() {
  static const std::map<std::string, std::vector<std::pair<std::string, char>>> catalogue = {
      {"start_app", {}},
      {"level_start", {{"level_id", 'i'}, {"internal_level_id", 's'}}},
      {"level_finish",
       {{"level_id", 'i'},
        {"result", 's'},
        {"weapon", 'i'},
        {"rewarded_triggered", 's'},
        {"currency_obtained", 's'},
        {"internal_level_id", 's'}}},
      {"rewarded_triggered", {{"placement", 's'}}},
      {"interstitial_triggered", {{"placement", 's'}}},
      {"item_acquired", {{"type", 's'}, {"type_id", 'i'}, {"price", 'i'}, {"level_id", 'i'}}},
  };
  return catalogue;
}

TEST(AnalyticsCatalogueTest, ARunThroughStageAndStoreQueuesEachEventWithExactlyItsProperties) {
  GameRun run;
  ASSERT_TRUE(run.UntilLobby());
  UIStage* screen = run.world().Find("Canvas")->GetComponent<UIStage>();
  ASSERT_NE(screen, nullptr);
  Progress().disableAdds = 0;

  // A stage left from the pause state, then one won and left for the next level.
  run.Tap(270, 480);
  screen->Pause();
  run.Frames(1);
  screen->ToMain();
  run.Seconds(1);
  run.Tap(270, 480);
  EventManager::instance().InvokeEvent("PlayerOnGoalEnd");
  run.Frames(1);
  screen->NextLevel();
  run.Seconds(1);

  // A pet bought in the store.
  Progress().myProgress.currency1 = 1000;
  Store* store = run.world().Find("Canvas/Store")->GetComponent<Store>();
  store->ShowStore(2);
  run.Frames(1);
  eng::Entity* petItem = run.world().Find("Canvas/Store/Window/Pets/Pet2");
  ASSERT_NE(petItem, nullptr);
  store->SelectedItem(petItem->GetComponent<PurchableButton>());
  store->Purchase();
  run.Quit();

  std::vector<std::string> reports;  // "event" or "event:placement-or-result"
  for (const auto& line : QueueLines(run.dataDir())) {
    const std::string name = line["event"];
    if (name == "session_start" || name == "session_end") continue;  // the client's own
    SCOPED_TRACE(line.dump());
    auto it = Catalogue().find(name);
    ASSERT_NE(it, Catalogue().end()) << "not in the catalogue";
    const auto& props = line["properties"];
    ASSERT_EQ(props.size(), it->second.size());
    size_t i = 0;
    for (const auto& [key, value] : props.items()) {
      EXPECT_EQ(key, it->second[i].first);
      EXPECT_EQ(value.is_number_integer() ? 'i' : value.is_string() ? 's' : '?', it->second[i].second)
          << key;
      ++i;
    }
    std::string what = name;
    if (props.contains("placement")) what += ":" + props["placement"].get<std::string>();
    if (props.contains("result")) what += ":" + props["result"].get<std::string>();
    reports.push_back(what);
  }
  const std::vector<std::string> expected = {
      "start_app",
      "level_start",
      "rewarded_triggered:skip_level",
      "level_finish:ToMain",
      "level_finish:fail",
      "level_start",
      "interstitial_triggered:level_end",
      "level_finish:success",
      "item_acquired",
  };
  EXPECT_EQ(reports, expected);
}

}  // namespace
}  // namespace game
