/*
 * Checks the world's frame loop from outside: the order of component callbacks, deferred
 * destruction, fixed steps, sequences and scheduled calls, then hooks, signals and stage timers.
 * The WorldTest cases share a log that Recorder callbacks write through gLog, and compare it after
 * calls to Tick or SetActive. Other components keep their own counters or marks. The later tests
 * need no log and make a World of their own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/scheduler.h"
#include "engine/core/sequence.h"
#include "engine/core/world_api.h"

namespace {

// Not owned. The callbacks use it without a null check, so a Recorder may only live in a world
// made after this was set.
std::vector<std::string>* gLog = nullptr;

struct Recorder : eng::Component {
  ENG_COMPONENT(Recorder)
 public:
  // Read when a callback runs, so it must be set before. The tests that compare Awake entries add
  // the component during construction or on an inactive entity, which leaves time to set it.
  std::string label;
  void Awake() override { gLog->push_back(label + ".Awake"); }
  void OnEnable() override { gLog->push_back(label + ".OnEnable"); }
  void OnDisable() override { gLog->push_back(label + ".OnDisable"); }
  void Start() override { gLog->push_back(label + ".Start"); }
  void Update() override { gLog->push_back(label + ".Update"); }
  // Counted, not logged: how many steps fall in one Tick depends on the time gathered so far, and
  // the exact log comparisons should not.
  void FixedUpdate() override { ++fixedSteps; }
  void OnDestroy() override { gLog->push_back(label + ".OnDestroy"); }
  int fixedSteps = 0;
};

// Overrides nothing, for the case of an empty phase mask.
struct Idle : eng::Component {
  ENG_COMPONENT(Idle)
};

class WorldTest : public ::testing::Test {
 protected:
  // The log outlives the world, whose teardown still records callbacks.
  std::vector<std::string> log;
  // Runs between the construction of log and of world, as members are initialized in order of
  // declaration. Only the assignment matters; the comma gives the bool a value.
  bool hooked = (gLog = &log, true);
  eng::World world;
};

TEST_F(WorldTest, PhasesAreOnlyThoseAComponentOverrides) {
  EXPECT_EQ(eng::Component::PhasesOf<Idle>(), 0u);
  const uint32_t p = eng::Component::PhasesOf<Recorder>();
  EXPECT_TRUE(p & eng::kPhaseUpdate);
  EXPECT_TRUE(p & eng::kPhaseFixedUpdate);
  EXPECT_FALSE(p & eng::kPhaseLateUpdate);
}

TEST_F(WorldTest, ConstructionDefersCallbacksUntilTheHierarchyExists) {
  world.BeginConstruction();
  eng::Entity& root = world.CreateEntity("root");
  root.AddComponent<Recorder>().label = "root";
  eng::Entity& child = world.CreateEntity("child", &root.transform());
  child.AddComponent<Recorder>().label = "child";
  EXPECT_TRUE(log.empty());
  world.EndConstruction();
  // Each entity gets both callbacks before the next one gets its first, parent ahead of child.
  EXPECT_EQ(log, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake",
                                           "child.OnEnable"}));
  log.clear();
  world.Tick(1.0f / 60);
  // Both Starts come before the first Update, so an Update here can rely on what the other
  // component's Start set up.
  EXPECT_EQ(log, (std::vector<std::string>{"root.Start", "child.Start", "root.Update",
                                           "child.Update"}));
}

TEST_F(WorldTest, DeactivationReachesDescendantsAndInactiveEntitiesWakeLater) {
  eng::Entity& root = world.CreateEntity("root");
  eng::Entity& child = world.CreateEntity("child", &root.transform());
  // Made inactive before the component is added, so Awake has to wait; SetActive(true) then runs
  // it at once, without a Tick.
  child.SetActive(false);
  child.AddComponent<Recorder>().label = "child";
  EXPECT_TRUE(log.empty());
  child.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
  log.clear();
  root.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own flag is untouched by its parent, so it would be active again along with the
  // root.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(log, (std::vector<std::string>{"child.OnDisable"}));
  log.clear();
  // No Tick has run since the child woke, so its Start is still due and must be held back too.
  world.Tick(1.0f / 60);
  EXPECT_TRUE(log.empty());  // no Start, no Update while inactive
}

TEST_F(WorldTest, DestroyIsDeferredAndRefsReadEmptyAfterwards) {
  eng::Entity& e = world.CreateEntity("doomed");
  auto& rec = e.AddComponent<Recorder>();
  rec.label = "d";
  eng::Ref<eng::Entity> ref(e);
  eng::Ref<Recorder> compRef(rec);
  world.Destroy(e);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  // The end of this Tick destroys the entity, so from here e and rec dangle; only the refs and the
  // log may be used.
  world.Tick(1.0f / 60);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(log.back(), "d.OnDestroy");
  // The slot is reused with a new generation; the old handle stays empty.
  eng::Entity& reborn = world.CreateEntity("reborn");
  EXPECT_FALSE(ref);
  EXPECT_TRUE(eng::Ref<eng::Entity>(reborn));
}

TEST_F(WorldTest, FixedStepsFollowScaledTimeAndStopWhilePaused) {
  auto& rec = world.CreateEntity("p").AddComponent<Recorder>();
  rec.label = "p";
  // A frame of about 0.0167 s is shorter than a step, so some frames run none and the time left
  // over must carry on for the count to reach 50.
  for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60);
  EXPECT_EQ(rec.fixedSteps, 50);  // one second of 0.02 s steps
  world.time().timeScale = 0;
  for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60);
  EXPECT_EQ(rec.fixedSteps, 50);
  EXPECT_FLOAT_EQ(world.time().deltaTime, 0.0f);
}

struct Sequencer : eng::Component {
  ENG_COMPONENT(Sequencer)
 public:
  std::vector<std::pair<std::string, int>> marks;
  bool flag = false;
  // Each mark holds the frame in which the sequence went on, so a test can tell which wait ended
  // when. The Until condition captures this, so the component must outlive the wait.
  eng::Sequence Run() {
    marks.push_back({"begin", world().time().frameCount});
    co_await eng::NextFrame();
    marks.push_back({"frame", world().time().frameCount});
    co_await eng::Seconds(0.5f);
    marks.push_back({"seconds", world().time().frameCount});
    co_await eng::Until([this] { return flag; });
    marks.push_back({"until", world().time().frameCount});
  }
  void Ping() { marks.push_back({"ping", world().time().frameCount}); }
};

TEST_F(WorldTest, SequencesResumeInTheFramePhaseTheyWaitFor) {
  auto& s = world.CreateEntity("s").AddComponent<Sequencer>();
  s.StartSequence(s.Run());
  ASSERT_EQ(s.marks.size(), 1u);  // runs at once up to its first wait
  world.Tick(1.0f / 60);          // frame 1
  EXPECT_EQ(s.marks.back(), std::make_pair(std::string("frame"), 1));
  // Runs on to frame 41, well past the wait. The flag is still false, so the sequence stays at
  // Until and "seconds" remains the last mark.
  for (int i = 0; i < 40; ++i) world.Tick(1.0f / 60);
  // 0.5 s after frame 1 (t = 1/60) is reached at frame 31 (t = 31/60 >= 0.5167).
  EXPECT_EQ(s.marks.back(), std::make_pair(std::string("seconds"), 31));
  s.flag = true;
  world.Tick(1.0f / 60);
  EXPECT_EQ(s.marks.back().first, "until");
}

TEST_F(WorldTest, DeactivationStopsSequencesButScheduledCallsStillRun) {
  eng::Entity& e = world.CreateEntity("s");
  auto& s = e.AddComponent<Sequencer>();
  s.StartSequence(s.Run());
  s.Schedule(&Sequencer::Ping, 0.1f);
  e.SetActive(false);
  // Already zero before any Tick: SetActive(false) itself stops the sequence.
  EXPECT_EQ(world.scheduler().runningCount(), 0u);
  for (int i = 0; i < 10; ++i) world.Tick(1.0f / 60);
  // Ten frames last about 0.167 s, past the 0.1 s delay. The two marks are "begin" and "ping"; a
  // sequence still running would have added "frame".
  ASSERT_EQ(s.marks.size(), 2u);
  EXPECT_EQ(s.marks[1].first, "ping");
}

TEST_F(WorldTest, ScheduledCallsAreDroppedWithTheirComponent) {
  eng::Entity& e = world.CreateEntity("s");
  e.AddComponent<Sequencer>().Schedule(&Sequencer::Ping, 0.1f);
  world.Destroy(e);
  // Carries out the deferred destruction without a Tick, so the count below shows that destroying
  // the component removed the call, not that its time came.
  world.FlushDestroyed();
  EXPECT_EQ(world.scheduler().pendingCalls(), 0u);
  for (int i = 0; i < 10; ++i) world.Tick(1.0f / 60);  // would crash on a stale call
}

struct Caller : eng::Component {
  ENG_COMPONENT(Caller)
 public:
  std::vector<std::string> calls;
  void A() { calls.push_back("A"); }
  void B() { calls.push_back("B"); }
  void Quiet() {
    calls.push_back("Quiet");
    // Called from inside a scheduled call, so the scheduler's list changes while due calls are
    // being run.
    CancelScheduled();
  }
};

TEST_F(WorldTest, DueCallsRunByTimeThenByOrderOfSchedulingWhateverTheirForm) {
  auto& c = world.CreateEntity("c").AddComponent<Caller>();
  c.Schedule(&Caller::A, 0.1f);
  c.ScheduleCall([&c] { c.calls.push_back("lambda 0.05"); }, 0.05f);
  c.Schedule(&Caller::B, 0.1f);
  c.ScheduleCall([&c] { c.calls.push_back("lambda 0.1"); }, 0.1f);
  c.Schedule(&Caller::A, 0.3f);
  // 12 frames are 0.2 s: enough for the calls at 0.05 and 0.1, while the A at 0.3 stays pending
  // into the next part.
  for (int i = 0; i < 12; ++i) world.Tick(1.0f / 60);
  EXPECT_EQ(c.calls, (std::vector<std::string>{"lambda 0.05", "A", "B", "lambda 0.1"}));
  // A call that cancels its component's calls drops those due with it too.
  c.calls.clear();
  c.Schedule(&Caller::Quiet, 0.0f);
  c.Schedule(&Caller::B, 0.0f);
  c.ScheduleCall([&c] { c.calls.push_back("lambda"); }, 0.0f);
  // With the first 12 frames this makes about 0.53 s, past the 0.3 s of the A left over. Its
  // absence shows that Quiet cancelled that one as well.
  for (int i = 0; i < 20; ++i) world.Tick(1.0f / 60);
  EXPECT_EQ(c.calls, std::vector<std::string>{"Quiet"});
  EXPECT_EQ(world.scheduler().pendingCalls(), 0u);
}

}  // namespace

namespace {

struct QuitListener : eng::Component {
  ENG_COMPONENT(QuitListener)
 public:
  int quits = 0;
  void OnApplicationQuit() override { ++quits; }
};

TEST(WorldQuit, ComponentsHearOfAQuitOnce) {
  eng::World world;
  auto& q = world.CreateEntity("q").AddComponent<QuitListener>();
  world.NotifyQuit();
  world.NotifyQuit();  // the loop and the program's end both report it
  EXPECT_EQ(q.quits, 1);
}

}  // namespace

namespace {

// A hook that makes a service on its first run (pointer routing reaching a
// button whose handler spawns a particle effect) adds hooks while it runs.
TEST(WorldHooks, AHookMayAddHooksWhileItRuns) {
  eng::World world;
  int runs = 0, added = 0;
  // Two references: small enough to live inside the std::function itself.
  world.AddFrameHook(eng::FrameStage::Input, [&world, &runs] {
    // Adds hooks on the first run only, since runs is 1 by the second. As many as 64 make it
    // likely that the storage has to grow during the call.
    for (int i = 0; i < 64 && runs == 0; ++i)
      world.AddFrameHook(eng::FrameStage::EndOfFrame, [] {});
    ++runs;  // reads a capture after the hook list has grown
  });
  // Comes after the growing hook in the same stage, so it also shows that the walk over the hooks
  // goes on correctly in both frames.
  world.AddFrameHook(eng::FrameStage::Input, [&added] { ++added; });
  world.Tick(1.0f / 60);
  world.Tick(1.0f / 60);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(added, 2);
}

}  // namespace

namespace {

TEST(WorldSignals, ASceneHandlerMayConnectMoreWhileItRuns) {
  eng::World world;
  eng::Scene& scene = world.CreateScene("S");
  int runs = 0;
  world.sceneLoaded.Connect([&world, &runs](eng::Scene&) {
    // Connects during Emit, on the first call only. The new handlers are empty, so the test does
    // not depend on whether they run in the same Emit.
    for (int i = 0; i < 64 && runs == 0; ++i) world.sceneLoaded.Connect([](eng::Scene&) {});
    ++runs;  // reads a capture after the slot list has grown
  });
  world.sceneLoaded.Emit(scene);
  world.sceneLoaded.Emit(scene);
  EXPECT_EQ(runs, 2);
}

}  // namespace

namespace {

// The stage clocks cost nothing until asked for, then give each stage its
// own time, summed over frames until Reset.
TEST(WorldStageTimers, OffByDefaultAndThenEachStageKeepsItsOwnTime) {
  eng::World world;
  world.AddFrameHook(eng::FrameStage::Animate, [] {
    const auto began = std::chrono::steady_clock::now();
    // Spins until the clock shows a new value, so the stage takes a measurable time; an empty hook
    // could measure as zero.
    while (std::chrono::steady_clock::now() == began) {
    }
  });
  eng::StageTimers& timers = world.stageTimers();
  world.Tick(1.0f / 60);
  EXPECT_FALSE(timers.enabled());
  EXPECT_EQ(timers.Milliseconds(eng::FrameStage::Animate), 0.0);

  timers.SetEnabled(true);
  world.Tick(1.0f / 60);
  const double once = timers.Milliseconds(eng::FrameStage::Animate);
  EXPECT_GT(once, 0.0);
  world.Tick(1.0f / 60);
  EXPECT_GT(timers.Milliseconds(eng::FrameStage::Animate), once);  // summed over frames

  timers.Reset();
  timers.SetEnabled(false);
  // Runs the spinning hook once more with the timers off: the sum must stay at the zero that Reset
  // left.
  world.Tick(1.0f / 60);
  EXPECT_EQ(timers.Milliseconds(eng::FrameStage::Animate), 0.0);
}

}  // namespace
