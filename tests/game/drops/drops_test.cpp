/*
 * Follows a coin from the event that spawns a drop to the event that credits it. A spawn event
 * makes a drop under the manager, the drop raises the show-particle event, that event makes a
 * burst on the canvas, and the end of the burst raises kAddProp. DropsWorld wires this chain by
 * hand on a small HUD; further tests load burst templates that must be refused and play a level
 * through GameRun. Tests enter the chain at either event, always with the point as a JSON payload.
 */
#include "game/drops/drops_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/particles/particle_attractor.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/json_record.h"
#include "engine/render/components/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/event_manager.h"
#include "game/core/event_names.h"
#include "game/core/game_global.h"
#include "game/core/game_manager.h"
#include "game/drops/drop_element.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_manager.h"
#include "game/levels/enemies_generation.h"
#include "game/levels/map_data.h"
#include "game/progress/game_progress.h"
#include "tests/support/enemy_world.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing_support::EnemyWorld;
using testing_support::GameRun;
using testing_support::TempDir;

// The shipped drop and burst on a HUD like the game's: a 540x960 window, a
// camera looking down on the origin, a canvas with a coin counter at the top
// right and the marker at its centre.
struct DropsWorld {
  // Owns the world; the pointers below refer to entities and components living in it and own
  // nothing.
  EnemyWorld w;
  DropsManager* manager = nullptr;
  eng::Canvas* canvas = nullptr;
  eng::Entity* counter = nullptr;
  eng::RectTransform* marker = nullptr;

  DropsWorld() {
    eng::World& world = w.world();
    eng::SetScreenSize(world, 540, 960);
    eng::Entity& cam = world.CreateEntity("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 10, -10});
    cam.transform().LookAt({0, 0, 0});
    cam.AddComponent<eng::Camera>();

    eng::Entity& hud = world.CreateEntity("Canvas");
    canvas = &hud.AddComponent<eng::Canvas>();
    counter = &Rect("Coins", {1, 1}, {-200, -90});
    marker = Rect("DropMarker", {0.5f, 0.5f}, {0, 0}).GetComponent<eng::RectTransform>();

    // The manager is added and its references are set within one construction scope, so none is
    // still unset when the scope ends.
    world.BeginConstruction();
    eng::Entity& drops = world.CreateEntity("Drops");
    manager = &drops.AddComponent<DropsManager>();
    manager->drop = eng::TemplateRef("Drops/Drop");
    manager->drop2D = eng::TemplateRef("Drops/CoinBurst");
    manager->to = &counter->transform();
    manager->canvas = canvas;
    manager->parent = marker;
    world.EndConstruction();
  }

  // Both anchors are the same point, so the rect does not stretch and `at` is an offset from that
  // point: {1, 1} with {-200, -90} lies 200 left of and 90 below the canvas's top right corner.
  eng::Entity& Rect(const char* name, eng::Vec2 anchor, eng::Vec2 at) {
    eng::Entity& e = w.world().CreateEntity(name, &canvas->transform());
    auto& rt = e.AddComponent<eng::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = at;
    return e;
  }

  int Count(const char* event) { return w.events().Count(event); }
  static void Raise(const char* event, const std::string& payload) {
    EventManager::instance().InvokeEvent(event, payload);
  }
  // Destruction is only requested at first, so a collected drop can still be a child of the
  // manager; such drops are left out. The pointers are good for the moment of the call, not for
  // later frames.
  std::vector<eng::Entity*> Drops() {
    std::vector<eng::Entity*> out;
    for (eng::Transform* t : manager->transform().children())
      if (!t->entity().destroyRequested()) out.push_back(&t->entity());
    return out;
  }
  // The burst roots on the canvas, in the order they were made.
  std::vector<eng::Entity*> Bursts() {
    // The counter and the marker are children of the same canvas, so the name filter is what keeps
    // them out.
    std::vector<eng::Entity*> out;
    for (eng::Transform* t : canvas->transform().children())
      if (t->entity().name() == "CoinBurst(Clone)" && !t->entity().destroyRequested())
        out.push_back(&t->entity());
    return out;
  }
};

std::string At(eng::Vec3 p) { return eng::ToJson(p); }

TEST(DropsTest, ADropTurnsIntoABurstAfterOneStepAndOneFrameThatCreditsOneCoin) {
  DropsWorld d;
  d.w.Frames(1);  // a frame's time is known, as it is in play
  d.Raise(ev::kSpawnDrop, At({1, 0, 2}));
  ASSERT_EQ(d.Drops().size(), 1u);
  // Copied by value, because the drop is gone by the time the payload and the marker are compared
  // with it.
  const eng::Vec3 placed = d.Drops()[0]->transform().position();
  EXPECT_NEAR(placed.x, 1, 1e-5f);
  EXPECT_NEAR(placed.z, 2, 1e-5f);

  // 0.02 s + 1/60 s = 0.037 s: not yet two frames later, done at the third.
  d.w.Frames(2);
  EXPECT_EQ(d.Count(ev::kShowParticleDrop), 0);
  EXPECT_EQ(d.Count(ev::kVibrate), 0);
  d.w.Frames(1);
  ASSERT_EQ(d.Count(ev::kShowParticleDrop), 1);
  EXPECT_EQ(*d.w.events().Last(ev::kShowParticleDrop)->payload, At(placed));
  EXPECT_EQ(d.Count(ev::kVibrate), 1);
  EXPECT_TRUE(d.Drops().empty());
  ASSERT_EQ(d.Bursts().size(), 1u);
  ASSERT_EQ(d.manager->particles.size(), 1u);
  // The burst flies to the counter, and the counter is the attractor's target.
  auto* attractor = d.Bursts()[0]->GetComponentInChildren<eng::ParticleAttractor>(true);
  ASSERT_NE(attractor, nullptr);
  EXPECT_EQ(attractor->target.get(), &d.counter->transform());
  // The marker went to the drop's screen point, which the burst starts from.
  const eng::Vec3 vp = eng::Camera::MainOf(d.w.world())->WorldToViewportPoint(placed);
  const eng::Vec2 size = d.canvas->rect().size();
  EXPECT_NEAR(d.marker->anchoredPosition.x, (vp.x - 0.5f) * size.x, 1e-2f);
  EXPECT_NEAR(d.marker->anchoredPosition.y, (vp.y - 0.5f) * size.y, 1e-2f);
  const eng::Vec2 from = d.Bursts()[0]->GetComponent<eng::RectTransform>()->screenPosition();
  EXPECT_NEAR(from.x, d.marker->screenPosition().x, 1e-2f);
  EXPECT_NEAR(from.y, d.marker->screenPosition().y, 1e-2f);

  int frames = 0;
  // The bound of 600 frames makes a burst that never ends fail the test instead of hanging it.
  while (d.Count(ev::kAddProp) == 0 && frames < 600) {
    d.w.Frames(1);
    ++frames;
  }
  EXPECT_EQ(d.Count(ev::kAddProp), 1);
  EXPECT_LT(frames, 180) << "the shipped burst stops by itself within seconds";
  // Half a second more, so that a second credit for the same burst would be counted.
  d.w.Frames(30);
  EXPECT_EQ(d.Count(ev::kAddProp), 1) << "one coin, whatever the number of particles";
  EXPECT_TRUE(d.Bursts().empty());
  EXPECT_TRUE(d.manager->particles.empty());
}

TEST(DropsTest, ADropMarkedInsideStaysUntilPlayerDeadCollectsEveryOne) {
  DropsWorld d;
  d.w.Frames(1);
  for (float x : {0.0f, 3.0f, -3.0f}) d.Raise(ev::kSpawnDrop, At({x, 0, 0}));
  // Inside() keeps a drop from turning into a burst by itself. Without it, all three would be gone
  // after three frames, long before the 60 run here.
  for (eng::Entity* e : d.Drops()) e->GetComponent<DropElement>()->Inside();
  d.w.Frames(60);
  EXPECT_EQ(d.Drops().size(), 3u);
  EXPECT_EQ(d.Count(ev::kShowParticleDrop), 0);

  // A trigger collecting one in the same frame as the death: still one coin.
  d.Drops()[0]->GetComponent<DropElement>()->ShowParticle();
  // The first drop was collected one line earlier and is still listening for this event, since no
  // frame has run. The total must be three, not four.
  EventManager::instance().InvokeEvent(ev::kPlayerDead);
  EXPECT_EQ(d.Count(ev::kShowParticleDrop), 3);
  EXPECT_EQ(d.Count(ev::kVibrate), 3);
  d.w.Frames(1);
  EXPECT_TRUE(d.Drops().empty());
  EventManager::instance().InvokeEvent(ev::kPlayerDead);
  EXPECT_EQ(d.Count(ev::kShowParticleDrop), 3) << "gone drops no longer listen";
  // Four seconds, more than the 180 frames within which the first test expects a burst to be over.
  d.w.Frames(240);
  EXPECT_EQ(d.Count(ev::kAddProp), 3);
}

// At each "AddProp", which of the bursts have already gone (a bit each, in
// the order they were made).
struct CreditProbe {
  std::vector<eng::Entity*> made;
  std::vector<unsigned> gone;
  // Runs inside the event call, so the mask shows the state at the very moment of the credit. Bit
  // i stands for made[i]: with only the first burst gone the mask is 0b001. An unsigned of 32 bits
  // has room for 32 bursts.
  void AddProp() {
    unsigned mask = 0;
    for (size_t i = 0; i < made.size(); ++i)
      if (made[i]->destroyRequested()) mask |= 1u << i;
    gone.push_back(mask);
  }
};

TEST(DropsTest, BurstsStoppingInOneFrameCreditInTheOrderTheyWereMade) {
  DropsWorld d;
  d.w.Frames(1);
  // Enters the chain at the show-particle event, so no drops and no waiting time are involved and
  // all three bursts start in the same frame.
  for (float x : {-2.0f, 0.0f, 2.0f}) d.Raise(ev::kShowParticleDrop, At({x, 0, 0}));
  CreditProbe probe{d.Bursts(), {}};
  ASSERT_EQ(probe.made.size(), 3u);
  EventManager::instance().Register<&CreditProbe::AddProp>(ev::kAddProp, &probe);
  d.w.Frames(10);  // every burst has emitted and flies
  ASSERT_EQ(d.Count(ev::kAddProp), 0);
  // The last made ends first within the frame; the coins still go in order.
  for (size_t i = d.manager->particles.size(); i-- > 0;) d.manager->particles[i]->Clear();
  d.w.Frames(1);
  // The event manager was given the address of a local, so the entry has to go before the probe
  // does.
  EventManager::instance().Remove<&CreditProbe::AddProp>(ev::kAddProp, &probe);
  EXPECT_EQ(d.Count(ev::kAddProp), 3);
  // At the first credit no burst is gone, at the second just the first, at the third the first
  // two. So each coin is credited before its own burst is marked for destruction, and one burst is
  // finished before the next is credited.
  EXPECT_EQ(probe.gone, (std::vector<unsigned>{0b000, 0b001, 0b011}));
  EXPECT_TRUE(d.Bursts().empty());
  EXPECT_TRUE(d.manager->particles.empty());
}

TEST(DropsTest, ALoopingBurstNeverCredits) {
  DropsWorld d;
  d.w.Frames(1);
  d.Raise(ev::kShowParticleDrop, At({0, 0, 0}));
  d.Raise(ev::kShowParticleDrop, At({1, 0, 0}));
  ASSERT_EQ(d.manager->particles.size(), 2u);
  // The older of the two loops, so the test also shows that a burst still playing at the front of
  // the list does not hold up the one behind it.
  d.manager->particles[0]->main.looping = true;
  d.w.Frames(360);
  EXPECT_EQ(d.Count(ev::kAddProp), 1);
  ASSERT_EQ(d.manager->particles.size(), 1u);
  EXPECT_TRUE(d.manager->particles[0]->isPlaying());
}

TEST(DropsTest, APointBehindTheCameraStillMakesABurst) {
  DropsWorld d;
  // Seen from the camera at {0, 10, -10}, this point is offset by {0, 10, -20}, against a view
  // direction of {0, -1, 1}. The dot product is -30, so the depth is negative, and the marker
  // position must still come out finite.
  d.Raise(ev::kShowParticleDrop, At({0, 20, -30}));
  EXPECT_EQ(d.Count(ev::kVibrate), 1);
  ASSERT_EQ(d.Bursts().size(), 1u);
  EXPECT_TRUE(std::isfinite(d.marker->anchoredPosition.x));
  EXPECT_TRUE(std::isfinite(d.marker->anchoredPosition.y));
}

TEST(DropsTest, AMalformedPayloadIsOneErrorAndNoDrop) {
  // In order: no text, text that is not JSON, a missing z, an array instead of an object, and a
  // number beyond the largest float (about 3.4e38).
  const char* bad[] = {"", "coin", "{\"x\":1,\"y\":2}", "[1,2,3]", "{\"x\":1,\"y\":2,\"z\":1e99}"};
  for (const char* event : {ev::kSpawnDrop, ev::kShowParticleDrop}) {
    DropsWorld d;
    for (const char* payload : bad) {
      // A new capture for each payload, so the count of one applies to that payload alone.
      eng::LogCapture log;
      d.Raise(event, payload);
      EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u) << event << " " << payload;
      EXPECT_TRUE(log.Contains(std::string("\"") + event + "\" payload")) << payload;
    }
    // A drop or burst made in spite of the error would get the time to show itself or to vibrate.
    d.w.Frames(5);
    EXPECT_TRUE(d.Drops().empty()) << event;
    EXPECT_TRUE(d.Bursts().empty()) << event;
    EXPECT_EQ(d.Count(ev::kVibrate), 0) << event;
  }
}

// --- The burst template check -----------------------------------------------

void Write(const std::filesystem::path& file, const std::string& text) {
  // An output stream does not create missing directories. The temporary stream in the next
  // statement is closed at its end, so the file is complete before anything loads it.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Returns one component as a JSON fragment, to be placed inside a "components" array.
std::string System(bool looping) {
  return std::string(R"({"type": "ParticleSystem", "main": {"looping": )") +
         (looping ? "true" : "false") + "}}";
}

// Each burst template gets a manager template that refers to it, and the manager is what gets
// loaded. The refusal must therefore come from the manager's own load, and its error must name the
// manager's file, the field and the reason.
TEST(DropsTest, ABurstWithoutAStoppingSystemOnARootChildIsRefusedAtLoad) {
  TempDir dir;
  const auto root = dir.path() / "T";
  Write(root / "Good.json", R"({"children": [{"name": "Burst", "components": [)" + System(false) + "]}]}");
  Write(root / "OnRoot.json", R"({"components": [)" + System(false) + "]}");
  Write(root / "Deeper.json", R"({"children": [{"name": "A", "children": [{"name": "B", "components": [)" +
                                  System(false) + "]}]}]}");
  Write(root / "Looping.json", R"({"children": [{"name": "Burst", "components": [)" + System(true) + "]}]}");
  struct Case {
    const char* burst;
    const char* why;  // empty: accepted
  };
  const Case cases[] = {
      {"Good", ""},
      {"OnRoot", "no particle system on a direct child of its root"},
      {"Deeper", "no particle system on a direct child of its root"},
      {"Looping", "the particle system on Burst has main.looping set"},
  };
  for (const Case& c : cases) {
    Write(root / (std::string("Manager") + c.burst + ".json"),
          std::string(R"({"components": [{"type": "DropsManager", "drop": "@Drops/Drop", "drop2D": "@T/)") +
              c.burst + "\"}]}");
  }
  EnemyWorld w;
  // The temporary root joins the shipped ones, so "T/..." and "Drops/Drop" both resolve. `dir` is
  // declared before the world and so outlives it.
  w.AddResourceRoot(dir.path());
  eng::LogCapture log;
  eng::Resources& res = w.world().Service<eng::Resources>();
  for (const Case& c : cases) {
    const auto loaded = res.LoadTemplate(std::string("T/Manager") + c.burst);
    if (std::string(c.why).empty()) {
      EXPECT_TRUE(loaded) << c.burst << ": " << loaded.error;
      continue;
    }
    ASSERT_FALSE(loaded) << c.burst;
    EXPECT_NE(loaded.error.find(std::string("Manager") + c.burst + ".json"), std::string::npos) << loaded.error;
    EXPECT_NE(loaded.error.find("DropsManager.drop2D"), std::string::npos) << loaded.error;
    EXPECT_NE(loaded.error.find(c.why), std::string::npos) << loaded.error;
  }
}

// --- In the real game ---------------------------------------------------------

GameProgress& Progress() { return *GameGlobal::Instance().gameProgress; }

TEST(DropsInGameTest, EverySpawnersDropsBecomeCoinsOnTheCounter) {
  GameRun run(std::nullopt, 1, 3);
  ASSERT_TRUE(run.UntilLobby());
  auto* map = GameManager::instance->lastLevel->GetComponent<MapData>();
  int drops = 0;
  for (const auto& gen : map->generators) drops += gen->drops;
  ASSERT_GT(drops, 0);
  // Near the top, so the last coins must stop at the ceiling.
  Progress().myProgress.currency1 = INT32_MAX - drops + 1;
  run.Tap(270, 480);
  // The ids are copied out first, so that no kill happens while the enemies list is being walked.
  std::vector<std::string> ids;
  for (const auto& e : EnemyManager::instance->enemies) ids.push_back(e->data.id);
  for (const std::string& id : ids) EnemyManager::instance->EnemyDie(id);
  EXPECT_EQ(run.events().Count(ev::kSpawnDrop), drops);
  for (const auto& gen : map->generators) EXPECT_EQ(gen->drops, 0);
  // Covers the short wait of the drops and the flight of the bursts, which start at nearly the
  // same time.
  run.Seconds(4);
  EXPECT_EQ(run.events().Count(ev::kShowParticleDrop), drops);
  EXPECT_EQ(run.events().Count(ev::kAddProp), drops);
  EXPECT_EQ(Progress().myProgress.currency1, INT32_MAX) << "clamped, never wrapped";
}

}  // namespace
}  // namespace game
